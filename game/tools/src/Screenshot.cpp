/*
 * Renders cameras into an off-screen texture, reads the pixels back and writes them as PNG files.
 * Holding the key leads from OnLateUpdate to TakeScreenshot, which runs the switched-on targets in
 * turn. The iOS pass loops over its sizes with all enabled cameras, while Android and PC share
 * CaptureMainCamera. Both paths get their texture from MakeTarget and finish in WriteShot, and a
 * false from either travels back up to end the capture.
 */
#include "game/tools/Screenshot.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace {

// The current local date and time as yyyy-MM-dd_HH-mm-ss (24-hour clock).
std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's struct, where localtime would return a shared static one.
  localtime_r(&now, &local);
  // The stamp takes 19 characters and a terminator, so it fits.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
  return text;
}

// Ends in a slash, so the name functions append the file name directly.
std::string ScreenshotFolder() { return engine::Platform::DataFolder().string() + "/../screenshots/"; }

// Makes the folder if it is missing and writes the PNG, replacing a file of that name.
bool WriteShot(const std::vector<std::uint8_t>& png, const std::string& path) {
  if (png.empty()) return false;  // the encoder said why
  // With an error code the call reports a failure here instead of throwing; a folder that already
  // exists is no error.
  std::error_code ec;
  std::filesystem::create_directories(ScreenshotFolder(), ec);
  if (ec) {
    engine::Log::Error("Screenshot::TakeScreenshot(): cannot make the folder " + ScreenshotFolder() + ": " + ec.message());
    return false;
  }
  // Binary mode keeps the PNG bytes from newline translation on platforms that do it.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  file.close();  // a failure to flush the last bytes counts too
  // The stream keeps its error state, so this one test covers opening, writing and closing.
  if (!file) {
    engine::Log::Error("Screenshot::TakeScreenshot(): cannot write " + path);
    return false;
  }
  // In the browser the folder lives in memory until the page's storage has a copy.
  engine::Platform::DataWritten();
  engine::Log::Info("Took screenshot to: " + path);
  return true;
}

// Makes a render texture of the size and the active target; null (with an error) without a GPU.
std::shared_ptr<engine::RenderTexture> MakeTarget(int width, int height) {
  auto texture = std::make_shared<engine::RenderTexture>(width, height, 24);
  if (!texture->Create()) {
    engine::Log::Error("Screenshot::TakeScreenshot(): cannot render a " + std::to_string(width) + " x " + std::to_string(height) +
                       " picture here (no GPU context)");
    return nullptr;
  }
  return texture;
}

}  // namespace

void IosResolution::Describe(engine::TypeBuilder<IosResolution>& type) {
  type.Field("name", &IosResolution::name);
  type.Field("portraitHeight", &IosResolution::portraitHeight);
  type.Field("portraitWidth", &IosResolution::portraitWidth);
}

// The private size lists are registered too, so data can replace the built-in devices.
// takeHiResShot is left out because it is true only while a capture runs.
void Screenshot::Describe(engine::TypeBuilder<Screenshot>& type) {
  type.Field("screenshot_iOS", &Screenshot::screenshot_iOS);
  type.Field("iOS_isPortrait", &Screenshot::iOS_isPortrait);
  type.Field("icon", &Screenshot::icon);
  type.Field("screenshot_Android", &Screenshot::screenshot_Android);
  type.Field("screenshot_PC", &Screenshot::screenshot_PC);
  type.Field("texFormat", &Screenshot::texFormat);
  type.Field("android_width", &Screenshot::android_width);
  type.Field("android_height", &Screenshot::android_height);
  type.Field("pc_width", &Screenshot::pc_width);
  type.Field("pc_height", &Screenshot::pc_height);
  type.Field("enlarge", &Screenshot::enlarge).Range(1, 16);
  type.Field("screenshotKey", &Screenshot::screenshotKey);
  type.Field("iosResolutions", &Screenshot::iosResolutions);
  type.Field("iconResolution", &Screenshot::iconResolution);
  type.Field("size", &Screenshot::size);
  type.Field("currentTab", &Screenshot::currentTab);
}

void Screenshot::OnLateUpdate() {
  if (engine::Input::KeyHeld(screenshotKey)) TakeScreenshot();
}

void Screenshot::TakeScreenshot() {
  // Set for the whole capture, so code that runs during a camera's render can ask
  // TakingHiResShot().
  takeHiResShot = true;
  // A target that fails ends this capture: the later ones are not tried.
  bool ok = !screenshot_iOS || ScreenShotIos(iOS_isPortrait);
  // A switched-off target counts as a success: with iOS off, ok is true and Android is still
  // tried.
  if (ok && screenshot_Android) ok = ScreenShotAndroid();
  if (ok && screenshot_PC) ScreenshotPC();
  takeHiResShot = false;
}

// ScreenShotName("PC+", 1600, 900) ends in "PC+screen_1600x900_<stamp>.png". The stamp counts
// whole seconds, so captures of one size within a second share a name and the last one stays.
std::string Screenshot::ScreenShotName(const std::string& platform, int width, int height) {
  return ScreenshotFolder() + platform + "screen_" + std::to_string(width) + "x" + std::to_string(height) + "_" +
         TimeStamp() + ".png";
}

std::string Screenshot::IosScreenShotName(const std::string& device, const std::string& wildcard) {
  return ScreenshotFolder() + device + "_" + wildcard + ".png";
}

bool Screenshot::ScreenShotIos(bool portrait) {
  // A copy, so the icon size joins this capture only and iosResolutions does not grow with each
  // one.
  std::vector<IosResolution> sizes = iosResolutions;
  if (icon) sizes.push_back(iconResolution);
  const std::string stamp = TimeStamp();  // one for every file of this capture
  for (const IosResolution& target : sizes) {
    // Landscape swaps the two: 1242 x 2208 becomes 2208 wide and 1242 high.
    const int width = portrait ? target.portraitWidth : target.portraitHeight;
    const int height = portrait ? target.portraitHeight : target.portraitWidth;
    std::shared_ptr<engine::RenderTexture> texture = MakeTarget(width, height);
    if (!texture) return false;
    engine::RenderTexture::SetActive(texture);
    // The cameras draw one after another into the same texture, so the picture combines them all.
    for (engine::Camera* camera : engine::Camera::AllEnabled()) {
      // Put back after the render, so a change made to it meanwhile does not outlast the capture.
      const float fieldOfView = camera->fieldOfView;
      camera->targetTexture = texture;
      camera->Render();
      camera->targetTexture = nullptr;
      camera->fieldOfView = fieldOfView;
    }
    // Selected again after the renders because ReadPixels names no source and must find this
    // texture active.
    engine::RenderTexture::SetActive(texture);
    engine::Picture picture(width, height, texFormat);
    picture.ReadPixels(0, 0, width, height);
    engine::RenderTexture::SetActive(nullptr);
    // The pixels are in picture now, so this reference is dropped before the slower encoding and
    // writing.
    texture.reset();
    if (!WriteShot(picture.EncodePng(), IosScreenShotName("iOS_" + target.name, stamp))) return false;
  }
  return true;
}

bool Screenshot::ScreenShotAndroid() {
  // A zero from data becomes the default and stays in the field. The size is then multiplied: 800
  // x 480 with enlarge 2 gives 1600 x 960.
  if (android_width == 0) android_width = 800;
  if (android_height == 0) android_height = 480;
  return CaptureMainCamera("ANDROID+", android_width * enlarge, android_height * enlarge);
}

bool Screenshot::ScreenshotPC() {
  if (pc_width == 0) pc_width = 1600;
  if (pc_height == 0) pc_height = 900;
  return CaptureMainCamera("PC+", pc_width * enlarge, pc_height * enlarge);
}

bool Screenshot::CaptureMainCamera(const std::string& platform, int width, int height) {
  engine::Camera* camera = engine::Camera::Main();
  // Checked before a texture is made, since there would be nothing to draw into it.
  if (!camera) {
    engine::Log::Error("Screenshot::TakeScreenshot(): there is no main camera to capture " + platform);
    return false;
  }
  std::shared_ptr<engine::RenderTexture> texture = MakeTarget(width, height);
  if (!texture) return false;
  camera->targetTexture = texture;
  engine::Picture picture(width, height, texFormat);
  camera->Render();
  engine::RenderTexture::SetActive(texture);
  picture.ReadPixels(0, 0, width, height);
  // Detached before the texture is let go, so the camera's later renders do not go into it.
  camera->targetTexture = nullptr;
  engine::RenderTexture::SetActive(nullptr);
  texture.reset();
  return WriteShot(picture.EncodePng(), ScreenShotName(platform, width, height));
}

void RegisterToolTypes() {
  engine::TypeRegistry::Register<Screenshot>();
}
