// Registration of the game's screens and the loading screen with the field registry, so that the
// panel templates and scenes can name them.
#pragma once

/// Registers IngameProgressBar, IngamePanel, GameDonePanel, GameOverPanel, MainPanel, CoinCounter,
/// CoinCounterPanel, HandOverlay and LoadScene. Calling it again is harmless.
void RegisterPanelTypes();
