// A developer's tool that captures store-ready screenshots: while its key is held (F8 by
// default) it renders the scene at fixed sizes for three targets, a set of iOS device
// resolutions, one Android size and one PC size, and writes each picture as a PNG file into a
// "screenshots" folder beside the application's data folder. It runs every frame after all
// per-frame updates; holding the key captures on every frame.
//
// The iOS set renders every enabled camera, in camera order, at the listed sizes; the Android
// and PC captures render only the main camera, at their set size times `enlarge`. A capture that
// cannot render or write its file logs an error and the remaining targets of that capture are
// skipped. Main thread only; a capture runs to its end within the frame that triggered it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Key.h"
#include "engine/render/Picture.h"

/// One iOS target size; the constructor takes the width first, the fields hold the height first.
struct IosResolution {
  M3D_RECORD(IosResolution)
  static void Describe(engine::TypeBuilder<IosResolution>& type);

  IosResolution() = default;
  IosResolution(std::string name, int portraitWidth, int portraitHeight)
      : name(std::move(name)), portraitHeight(portraitHeight), portraitWidth(portraitWidth) {}

  std::string name;  // the device label used in the file name
  int portraitHeight = 0;
  int portraitWidth = 0;
};

class Screenshot : public engine::Component {
  M3D_TYPE(Screenshot, engine::Component)

 public:
  static void Describe(engine::TypeBuilder<Screenshot>& type);

  bool screenshot_iOS = true;
  bool iOS_isPortrait = true;
  bool icon = false;
  bool screenshot_Android = false;
  bool screenshot_PC = false;
  engine::PictureFormat texFormat = engine::PictureFormat::RGB24;
  int android_width = 800;
  int android_height = 480;
  int pc_width = 1600;
  int pc_height = 900;
  int enlarge = 1;
  engine::Key screenshotKey = engine::Key::F8;
  int currentTab = 0;  // kept for editing tools; no operation uses it

  /// Captures every target that is switched on: iOS, then Android, then PC.
  void TakeScreenshot();
  /// The iOS set (with the icon size when `icon`), portrait or landscape.
  bool ScreenShotIos(bool portrait);
  bool ScreenShotAndroid();
  bool ScreenshotPC();

  /// "<data folder>/../screenshots/<platform>screen_<w>x<h>_<yyyy-MM-dd_HH-mm-ss>.png".
  static std::string ScreenShotName(const std::string& platform, int width, int height);
  /// "<data folder>/../screenshots/<device>_<wildcard>.png".
  static std::string IosScreenShotName(const std::string& device, const std::string& wildcard);

  bool TakingHiResShot() const { return takeHiResShot; }
  const std::vector<IosResolution>& IosResolutions() const { return iosResolutions; }

 protected:
  void OnLateUpdate() override;

 private:
  // Renders the main camera at width x height and writes the file for `platform`.
  bool CaptureMainCamera(const std::string& platform, int width, int height);

  std::vector<IosResolution> iosResolutions{
      {"iPhone-5.5", 1242, 2208}, {"iPhone-6.5", 1242, 2688}, {"iPadPro-12.9", 2048, 2732}};
  IosResolution iconResolution{"Icon", 2048, 2048};
  bool takeHiResShot = false;
  std::string size;  // kept for editing tools; no operation uses it
};

/// Makes Screenshot known to data files.
void RegisterToolTypes();
