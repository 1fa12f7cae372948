// MainPanel: a full-screen panel with no behaviour of its own; what it shows is its template.
#pragma once

#include "base/ui/BasePanel.h"

class MainPanel : public Tovik::Base::BasePanel {
  M3D_TYPE(MainPanel, Tovik::Base::BasePanel)
};
