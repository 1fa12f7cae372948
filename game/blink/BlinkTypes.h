// Registration of the blink components with the field registry, so that files can name them.
#pragma once

/// Registers BlinkFxColor, BlinkFxMaterial, BlinkFxUi, BlinkFxController and BlinkFxExclude.
void RegisterBlinkTypes();
