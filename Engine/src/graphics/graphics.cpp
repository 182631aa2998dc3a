/*
 * Creates the rendering device and keeps the window or full-screen mode it draws into, reading
 * sizes, debug flags, colours and light setups from the settings and constants services. The
 * constructor takes the display and desktop sizes from the video host and computes the centred 4:3
 * fit area. It then runs resetMode (configure, a desktop check, window placement, present
 * parameters), and only after that creates the device from those parameters. present shows a
 * frame; a lost device is reset through resetDevice, which reruns resetMode and rebuilds the
 * sprite buffers, or, when the logic runs in the background in full screen, the stored mode turns
 * windowed. Conversions between the virtual screen and the display apply the fit scale and offset
 * only in full screen.
 */
#include "graphics/cgraphics.h"

#include <exception>
#include <string>

#include "constants.h"
#include "logic.h"
#include "mathutil.h"
#include "platform/gpu.h"
#include "resource/resourcedevice.h"
#include "settings.h"
#include "trace.h"

namespace Engine {

namespace gpu = Platform::gpu;

namespace {

// Section of the settings and constants that holds every graphics key here except the light
// groups, which carry their own names.
const char* const kSection = "graphics";

// Colours are kept packed; the services hand out float colours.
void readColor(iConstants& constants, const std::string& key, uint32_t& packed)
{
    // The current packed value is the colour getColor starts from, and whatever colour it holds
    // afterwards is packed back, so the field keeps its value wherever getColor leaves the colour
    // unchanged.
    cColor color = colorFromArgb(packed);
    constants.getColor(kSection, key, color);
    packed = colorToArgb(color);
}

gpu::ColorValue toColorValue(const cColor& c) { return {c.r, c.g, c.b, c.a}; }
cColor fromColorValue(const gpu::ColorValue& c) { return {c.r, c.g, c.b, c.a}; }

// Reads one light from keys named after its index: index 2 gives "light_2_diffuse" and
// "light_2_range". Colours and position replace the light's current values only when their getter
// returns true, while the type and the seven numbers are read with a default of 0.
void readLight(iConstants& constants, const std::string& group, uint32_t index, gpu::Light& light)
{
    const std::string prefix = "light_" + std::to_string(index) + "_";
    uint32_t type = 0;
    constants.getUInt(group, prefix + "type", type, 0);
    light.type = static_cast<gpu::LightType>(type);
    cColor color = fromColorValue(light.diffuse);
    if (constants.getColor(group, prefix + "diffuse", color))
        light.diffuse = toColorValue(color);
    color = fromColorValue(light.specular);
    if (constants.getColor(group, prefix + "specular", color))
        light.specular = toColorValue(color);
    color = fromColorValue(light.ambient);
    if (constants.getColor(group, prefix + "ambient", color))
        light.ambient = toColorValue(color);
    cVector3 v(light.position.x, light.position.y, light.position.z);
    if (constants.getVector3(group, prefix + "position", v))
        light.position = {v.x, v.y, v.z};
    // The direction is flipped into screen space and made unit length as it
    // is read; a kept direction is already in that form.
    v = cVector3(0.0f, 0.0f, 0.0f);
    // Example: a read direction (0, 3, 4) has length squared 25, k is about 0.2, and the stored
    // direction is about (0, -0.6, 0.8); a zero vector gets k = 0 and stays zero instead of
    // dividing by zero.
    if (constants.getVector3(group, prefix + "direction", v)) {
        const float lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
        const float k = lengthSquared > 0.0f ? approxInvSqrt(lengthSquared) : 0.0f;
        light.direction = {v.x * k, -v.y * k, v.z * k};
    }
    // The two arrays are parallel, each pointer paired with the key suffix at the same index, and
    // 7 is the length of both.
    float* const numbers[] = {&light.range, &light.falloff, &light.attenuation0, &light.attenuation1,
                              &light.attenuation2, &light.theta, &light.phi};
    const char* const names[] = {"range", "falloff", "attenuation0", "attenuation1", "attenuation2", "theta", "phi"};
    for (size_t i = 0; i < 7; ++i)
        constants.getFloat(group, prefix + names[i], *numbers[i], 0.0f);
}

// A zero-initialised light of point type, the fill value for new slots when configureLights grows
// a light list.
gpu::Light newLight()
{
    gpu::Light light{};
    light.type = gpu::LightType::Point;
    return light;
}

} // namespace

// Reports the size only when the global graphics instance is a cGraphics; otherwise it returns
// false and leaves both outputs as they were.
bool getScreenSize(int32_t& width, int32_t& height)
{
    const auto* graphics = dynamic_cast<const cGraphics*>(iGraphics::s_instance);
    if (graphics == nullptr)
        return false;
    width = graphics->getScreenWidth();
    height = graphics->getScreenHeight();
    return true;
}

cGraphics::cGraphics(std::unique_ptr<iVideoHost> host) : m_host(std::move(host))
{
    if (!m_host)
        throw cString<std::string>("The renderer has no window.");
    m_window_style = m_host->getWindowStyle();
    // The display mode must have a positive size, since the fit area below is cut from it.
    if (!m_host->getDisplayMode(m_display) || m_display.width <= 0 || m_display.height <= 0)
        throw "Can't create Direct3D.";
    m_host->getDesktopArea(m_desktop_width, m_desktop_height);

    // The largest 4:3 area of the display, where the configured screen shows in full screen.
    const float dw = static_cast<float>(m_display.width);
    const float dh = static_cast<float>(m_display.height);
    // Example: a 1920x1080 display gives a 1440x1080 fit with offsets 240 and 0; a 1080x1920
    // portrait display gives 1080x810 with offsets 0 and 555.
    m_fit_width = static_cast<int32_t>(dw < dh * 4.0f / 3.0f ? dw : dh * 4.0f / 3.0f);
    m_fit_height = static_cast<int32_t>(dh < dw * 0.75f ? dh : dw * 0.75f);
    // These scales use whatever m_width and m_height hold now; resetMode computes them again once
    // configure has read the configured size.
    m_fit_scale_x = static_cast<float>(m_fit_width) / static_cast<float>(m_width);
    m_fit_scale_y = static_cast<float>(m_fit_height) / static_cast<float>(m_height);
    m_fit_offset_x = (dw - static_cast<float>(m_fit_width)) * 0.5f;
    m_fit_offset_y = (dh - static_cast<float>(m_fit_height)) * 0.5f;

    // resetMode fills m_present_params, so it has to run before createDevice reads them.
    resetMode();
    m_host->showWindow();

    // Every later operation needs the device: a failure stops start-up with
    // the reason (context version, missing extension, no stencil buffer).
    try {
        m_device = m_host->createDevice(m_present_params);
    } catch (const gpu::NoStencilBuffer& e) {
        throw cString<std::string>(std::string("Default video card dosn't support stensil buffer. ") + e.what());
    } catch (const std::exception& e) {
        throw cString<std::string>(std::string("Can't create the graphics device: ") + e.what());
    }
    if (!m_device)
        throw cString<std::string>("Can't create the graphics device.");
    // Fonts, shaders and meshes create their device objects through it.
    setResourceDevice(m_device.get());

    // The sprite buffers are sized from the reserve_sprite_count that configure read during
    // resetMode.
    reserveSprites(m_sprite_capacity);
    m_device->setMaterial(m_material);
    // Colour is cleared to opaque black and depth to 0, which matches the Greater depth test that
    // meshes use in the batch.
    m_device->clear(0, nullptr, gpu::ClearTarget | gpu::ClearZBuffer | gpu::ClearStencil, 0xFF000000, 0.0f, 0);
    applyDefaultStates();
    m_font_ready = true;
}

// Settings are written first, then the frame buffers are released before the resource device is
// cleared and the device itself is dropped.
cGraphics::~cGraphics()
{
    writeVideoSettings();
    releaseFrameObjects();
    setResourceDevice(nullptr);
    m_device.reset();
    m_light_configs.clear();
    m_overlay_text.clear();
    m_batch.clear();
}

void cGraphics::writeVideoSettings()
{
    // Stores the mode actually in use, which may be the full screen that resetMode forced, and the
    // sprite capacity.
    if (iSettings* settings = iSettings::s_instance) {
        settings->setBool(kSection, "fullscreen", m_fullscreen);
        settings->setUInt(kSection, "reserve_sprite_count", m_sprite_capacity);
    }
}

void cGraphics::releaseFrameObjects()
{
    // Locked buffers go with their pointers: the frame can take no more sprites.
    m_vertex_write = nullptr;
    m_index_write = nullptr;
    m_border_buffer.reset();
    m_sprite_indices.reset();
    m_sprite_vertices.reset();
    // Stays false until the constructor or resetDevice has set the default states again.
    m_font_ready = false;
}

void cGraphics::configure()
{
    // Full screen widens the virtual screen; every mode starts again from the
    // configured size, so a return to a window gets its own size back.
    if (iSettings* settings = iSettings::s_instance) {
        // A size of zero or less would divide by zero below: it counts as missing.
        int32_t width = m_config_width;
        int32_t height = m_config_height;
        if (settings->getInt(kSection, "width", width) && width > 0)
            m_config_width = width;
        if (settings->getInt(kSection, "height", height) && height > 0)
            m_config_height = height;
        settings->getBool(kSection, "fullscreen", m_fullscreen);
        settings->getUInt(kSection, "reserve_sprite_count", m_sprite_capacity);
    }
    m_width = m_config_width;
    m_height = m_config_height;
    iConstants* constants = iConstants::s_instance;
    // Without the constants service the colours, debug flags and light setups keep what they held
    // before.
    if (constants == nullptr)
        return;
    readColor(*constants, "sys_font_color", m_sys_font_color);
    readColor(*constants, "back_color", m_back_color);
    constants->getBool(kSection, "show_triangles", m_show_triangles, false);
    constants->getBool(kSection, "show_fps", m_show_fps, false);
    constants->getBool(kSection, "show_cursor_pos", m_show_cursor_pos, false);
    configureLights(*constants);
}

// Reads "count" from the lightConfig group, then each setup from a group named lights0, lights1
// and so on; a count of zero or less leaves no setups. Resizing keeps existing lights and fills
// new slots with newLight before readLight overlays the configured keys.
void cGraphics::configureLights(iConstants& constants)
{
    int32_t count = 0;
    constants.getInt("lightConfig", "count", count, 0);
    m_light_configs.resize(count > 0 ? static_cast<size_t>(count) : 0);
    for (size_t i = 0; i < m_light_configs.size(); ++i) {
        cLightConfig& config = m_light_configs[i];
        const std::string group = "lights" + std::to_string(i);
        uint32_t lights = 0;
        constants.getUInt(group, "count", lights, 0);
        config.lights.resize(lights, newLight());
        constants.getColor(group, "ambient", config.ambient);
        for (uint32_t j = 0; j < lights; ++j)
            readLight(constants, group, j, config.lights[j]);
    }
}

bool cGraphics::isModeSupported() const
{
    int32_t frame[4] = {0, 0, 0, 0};
    // frame receives the border sizes the window style adds on the left, top, right and bottom.
    m_host->getFrame(m_window_style, frame);
    // In 64 bits: the settings may ask for a window as wide as an int holds.
    const int64_t outerWidth = int64_t{m_width} + frame[0] + frame[2];
    const int64_t outerHeight = int64_t{m_height} + frame[1] + frame[3];
    // Example: an 800x600 client area with borders 8, 31, 8 and 8 needs 816x639 of desktop.
    return outerWidth <= m_desktop_width && outerHeight <= m_desktop_height;
}

void cGraphics::resetMode()
{
    configure();
    // Only a windowed mode is checked against the desktop; full screen takes the whole display.
    if (!m_fullscreen && !isModeSupported()) {
        // A window larger than the desktop cannot be used: full screen, remembered.
        m_fullscreen = true;
        if (iSettings* settings = iSettings::s_instance)
            settings->setBool(kSection, "fullscreen", true);
    }
    // The fit scales are taken from the configured size before full screen widens it, so sprites
    // written in configured coordinates fill the 4:3 fit area: an 800x600 screen on a 1920x1080
    // display scales by 1.8 both ways.
    m_fit_scale_x = static_cast<float>(m_fit_width) / static_cast<float>(m_width);
    m_fit_scale_y = static_cast<float>(m_fit_height) / static_cast<float>(m_height);
    m_text_rect = rectFromRect(0.0f, 0.0f, static_cast<float>(m_width), static_cast<float>(m_height));

    m_scale = 1.0f;
    if (m_fullscreen) {
        // The virtual screen keeps the configured height (width on a portrait
        // display) and takes the display's aspect ratio.
        if (m_display.width < m_display.height) {
            m_scale = static_cast<float>(m_display.width) / static_cast<float>(m_width);
            m_height = truncateToInt(static_cast<float>(m_display.height) / m_scale);
        } else {
            // Example: with a 1920x1080 display and 800x600 configured, m_scale = 1080 / 600 = 1.8
            // and m_width = 1920 / 1.8, truncated to 1066.
            m_scale = static_cast<float>(m_display.height) / static_cast<float>(m_height);
            m_width = truncateToInt(static_cast<float>(m_display.width) / m_scale);
        }
        placeFullscreen();
    } else {
        placeWindowed();
    }
}

void cGraphics::placeWindowed()
{
    cDisplayMode mode;
    if (m_host->getDisplayMode(mode) && mode.width > 0 && mode.height > 0)
        m_display = mode;
    m_host->setWindowStyle(m_window_style);
    // Centres the client area on the desktop, so 800x600 on 1920x1040 starts at 560, 220; the
    // outer rectangle then grows by the borders.
    const int32_t left = static_cast<int32_t>(static_cast<float>(m_desktop_width - m_width) * 0.5f);
    const int32_t top = static_cast<int32_t>(static_cast<float>(m_desktop_height - m_height) * 0.5f);
    int32_t frame[4] = {0, 0, 0, 0};
    m_host->getFrame(m_window_style, frame);
    int32_t rect[4] = {left - frame[0], top - frame[1], left + m_width + frame[2], top + m_height + frame[3]};
    // An outer rectangle starting above or left of the desktop is shifted onto it with its size
    // kept: a top of -20 moves to 0 and the bottom moves down by 20.
    if (rect[1] < 0) {
        rect[3] -= rect[1];
        rect[1] = 0;
    }
    if (rect[0] < 0) {
        rect[2] -= rect[0];
        rect[0] = 0;
    }
    m_host->placeWindow(rect, false);
    m_present_params.backBufferWidth = static_cast<uint32_t>(m_width);
    m_present_params.backBufferHeight = static_cast<uint32_t>(m_height);
    m_present_params.windowed = true;
    // Windowed presentation waits for vertical sync; full screen below does not.
    m_present_params.vsync = true;
}

void cGraphics::placeFullscreen()
{
    // Style 0 and the whole display; the back buffer takes the display's size, not the virtual
    // screen's.
    m_host->setWindowStyle(0);
    const int32_t rect[4] = {0, 0, m_display.width, m_display.height};
    m_host->placeWindow(rect, true);
    m_present_params.backBufferWidth = static_cast<uint32_t>(m_display.width);
    m_present_params.backBufferHeight = static_cast<uint32_t>(m_display.height);
    m_present_params.windowed = false;
    m_present_params.vsync = false;
}

void cGraphics::screenToVirtual(const cVector2& in, cVector2& out) const
{
    out = in;
    // Only full screen maps anything, by inverting the fit transform: with offset 240 and scale
    // 1.8, a display x of 1680 becomes (1680 - 240) / 1.8 = 800.
    if (m_fullscreen) {
        out.x = (in.x - m_fit_offset_x) / m_fit_scale_x;
        out.y = (in.y - m_fit_offset_y) / m_fit_scale_y;
    }
}

void cGraphics::virtualToScreen(const cVector2& in, cVector2& out) const
{
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    getWindowRect(rect);
    // Unlike screenToVirtual, this adds the window's left and top first; if the host cannot report
    // the window, they stay 0.
    out = cVector2(in.x + rect[0], in.y + rect[1]);
    if (m_fullscreen) {
        out.x = m_fit_scale_x * (in.x + rect[0]) + m_fit_offset_x;
        out.y = m_fit_scale_y * (in.y + rect[1]) + m_fit_offset_y;
    }
}

void cGraphics::getWindowRect(float rect[4]) const
{
    float read[4];
    // On failure rect is left as the caller filled it.
    if (m_host->getWindowRect(m_fullscreen, read)) {
        for (int i = 0; i < 4; ++i)
            rect[i] = read[i];
    }
}

bool cGraphics::presentFrame()
{
    // Returns false only while the device stays lost; any other present result, or a lost device
    // that is now resettable or no longer lost, counts as shown.
    if (m_device->present() != gpu::Result::DeviceLost)
        return true;
    const gpu::Result level = m_device->testCooperativeLevel();
    if (level == gpu::Result::DeviceNotReset) {
        resetDevice();
        return true;
    }
    if (level != gpu::Result::DeviceLost)
        return true;
    iLogic* logic = iLogic::s_instance;
    iSettings* settings = iSettings::s_instance;
    bool fullscreen = false;
    // A lost device while the logic runs in the background and the stored mode is full screen
    // gives up full screen: the setting turns windowed, a window update is requested, and after a
    // wait the window is restored.
    if (logic != nullptr && logic->runsInBackground() && settings != nullptr &&
        settings->getBool(kSection, "fullscreen", fullscreen) && fullscreen) {
        settings->setBool(kSection, "fullscreen", false);
        requestWindowUpdate(true);
        m_host->sleep(200);
        m_host->sendRestore();
    } else {
        // Otherwise waits briefly before the caller's next present.
        m_host->sleep(10);
    }
    return false;
}

void cGraphics::carryOutWindowUpdate(bool keepWhenRefused)
{
    // Does nothing without a pending update. A windowed mode, or a full screen that passes
    // isModeSupported, is applied through resetDevice, which clears the flag; otherwise the
    // request stays pending only when keepWhenRefused is true.
    if (!m_window_update)
        return;
    if (!m_fullscreen || isModeSupported())
        resetDevice();
    else if (!keepWhenRefused)
        m_window_update = false;
}

void cGraphics::present()
{
    if (!m_device || !presentFrame())
        return;
    carryOutWindowUpdate(false);
    // After a shown frame the request is dropped whether or not it was applied.
    m_window_update = false;
}

void cGraphics::resetDevice()
{
    // The sprite buffers go and m_frame_open is cleared, so add calls are ignored until a new
    // frame is opened.
    releaseFrameObjects();
    m_frame_open = false;
    resetMode();
    // Blocks until the device accepts a reset, rerunning resetMode before each retry so that
    // changed settings apply.
    while (gpu::failed(m_device->reset(m_present_params))) {
        m_host->sleep(100);
        resetMode();
    }
    applyDefaultStates();
    m_font_ready = true;
    reserveSprites(m_sprite_capacity);
    m_window_update = false;
    m_host->restoreWindow();
}

} // namespace Engine
