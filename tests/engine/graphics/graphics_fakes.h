/*
 * Test fakes for the renderer's host, settings and constants. cFakeHost keeps no state of its own:
 * it reads and writes a cHostState that the test owns, which must outlive the host because the
 * host holds only a reference. Window calls are logged into `events`, and sleeps are logged into
 * `sleeps`. createDevice chooses in this order: it throws when `failDevice` is set, then uses
 * `makeDevice` if one is given, and otherwise makes a recording device whose raw pointer it stores
 * in `device` so tests can read the calls. The settings and constants fakes are string maps keyed
 * "section/key", with integers parsed by std::stol.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "constants.h"
#include "graphics/graphicshost.h"
#include "platform/gpu_recording.h"
#include "settings.h"

namespace graphicstest {

/** A display, a desktop area and a recording device, with what the renderer did to the window. */
struct cHostState {
    Engine::cDisplayMode display{1920, 1080, 60};
    int32_t desktopWidth = 1920;
    int32_t desktopHeight = 1040;
    // Returned by getFrame for any nonzero style; a zero style gets all zeros.
    int32_t frame[4] = {3, 25, 3, 3};
    uint32_t style = 1;
    std::vector<std::string> events;
    std::vector<uint32_t> sleeps;
    int32_t lastRect[4] = {0, 0, 0, 0};
    bool lastTopmost = false;
    // Not owned: the device belongs to whoever took the unique_ptr createDevice returned; each new
    // recording device replaces it, and it stays null when makeDevice is used.
    Platform::gpu::iRecordingDevice* device = nullptr;
    // Checked first, so a set flag makes createDevice throw even when makeDevice is given.
    bool failDevice = false;
    /** Makes the device in place of the recording one (then `device` stays null). */
    std::function<std::unique_ptr<Platform::gpu::iDevice>(const Platform::gpu::PresentParameters&)> makeDevice;
};

class cFakeHost final : public Engine::iVideoHost {
public:
    explicit cFakeHost(cHostState& state) : m_state(state) {}
    bool getDisplayMode(Engine::cDisplayMode& mode) override
    {
        mode = m_state.display;
        return true;
    }
    void getDesktopArea(int32_t& w, int32_t& h) override
    {
        w = m_state.desktopWidth;
        h = m_state.desktopHeight;
    }
    void getFrame(uint32_t style, int32_t frame[4]) override
    {
        for (int i = 0; i < 4; ++i)
            frame[i] = style != 0 ? m_state.frame[i] : 0;
    }
    uint32_t getWindowStyle() override { return m_state.style; }
    void setWindowStyle(uint32_t style) override { m_state.style = style; }
    void placeWindow(const int32_t rect[4], bool topmost) override
    {
        for (int i = 0; i < 4; ++i)
            m_state.lastRect[i] = rect[i];
        m_state.lastTopmost = topmost;
        m_state.events.push_back("place");
    }
    void showWindow() override { m_state.events.push_back("show"); }
    void restoreWindow() override { m_state.events.push_back("restore"); }
    // Ignores the flag and reports the display's size from the origin, wherever the window was
    // placed.
    bool getWindowRect(bool, float rect[4]) override
    {
        rect[0] = rect[1] = 0.0f;
        rect[2] = static_cast<float>(m_state.display.width);
        rect[3] = static_cast<float>(m_state.display.height);
        return true;
    }
    std::unique_ptr<Platform::gpu::iDevice> createDevice(const Platform::gpu::PresentParameters& params) override
    {
        if (m_state.failDevice)
            throw std::runtime_error("GPU device: OpenGL 2.1 is required, the driver offers 1.4");
        if (m_state.makeDevice)
            return m_state.makeDevice(params);
        auto device = Platform::gpu::createRecordingDevice(params.backBufferWidth, params.backBufferHeight);
        m_state.device = device.get();
        return device;
    }
    void sendRestore() override { m_state.events.push_back("sendRestore"); }
    void sleep(uint32_t ms) override { m_state.sleeps.push_back(ms); }

private:
    cHostState& m_state;
};

/** Settings as plain texts: only the getters and setters the renderer uses do anything. */
class cFakeSettings final : public Engine::iSettings {
public:
    std::map<std::string, std::string> values;

    bool getColor(const std::string&, const std::string&, Engine::cColor&) override { return false; }
    bool getWString(const std::string&, const std::string&, std::wstring&) override { return false; }
    bool getString(const std::string&, const std::string&, std::string&) override { return false; }
    bool getVector3(const std::string&, const std::string&, Engine::cVector3&) override { return false; }
    bool getFloat(const std::string&, const std::string&, float&) override { return false; }
    bool getULong(const std::string&, const std::string&, uint32_t&) override { return false; }
    bool getLong(const std::string&, const std::string&, int32_t&) override { return false; }
    bool getUInt(const std::string& s, const std::string& k, uint32_t& v) override { return get(s, k, v); }
    bool getInt(const std::string& s, const std::string& k, int32_t& v) override { return get(s, k, v); }
    bool getBool(const std::string& s, const std::string& k, bool& v) override
    {
        int32_t n = 0;
        if (!get(s, k, n))
            return false;
        v = n != 0;
        return true;
    }
    void setColor(const std::string&, const std::string&, const Engine::cColor&) override {}
    void setWString(const std::string&, const std::string&, const std::wstring&) override {}
    void setString(const std::string&, const std::string&, const std::string&) override {}
    void setVector3(const std::string&, const std::string&, const Engine::cVector3&) override {}
    void setFloat(const std::string&, const std::string&, const float&) override {}
    void setULong(const std::string&, const std::string&, const uint32_t&) override {}
    void setLong(const std::string&, const std::string&, const int32_t&) override {}
    void setUInt(const std::string& s, const std::string& k, const uint32_t& v) override { values[s + "/" + k] = std::to_string(v); }
    void setInt(const std::string& s, const std::string& k, const int32_t& v) override { values[s + "/" + k] = std::to_string(v); }
    void setBool(const std::string& s, const std::string& k, const bool& v) override { values[s + "/" + k] = v ? "1" : "0"; }

private:
    // Looks up "section/key"; std::stol reads the leading number and throws on text with none, and
    // the cast wraps, so "-1" read as uint32_t gives 0xFFFFFFFF.
    template <class T>
    bool get(const std::string& s, const std::string& k, T& v)
    {
        const auto it = values.find(s + "/" + k);
        if (it == values.end())
            return false;
        v = static_cast<T>(std::stol(it->second));
        return true;
    }
};

/** Constants by "group/key": colours as packed ARGB texts, flags as "0"/"1". */
class cFakeConstants final : public Engine::iConstants {
public:
    std::map<std::string, std::string> values;

    bool getWString(const std::string&, const std::string&, std::wstring&) override { return false; }
    bool getString(const std::string&, const std::string&, std::string&) override { return false; }
    bool getVector3(const std::string& g, const std::string& k, Engine::cVector3& out) override
    {
        const auto it = values.find(g + "/" + k);
        if (it == values.end())
            return false;
        // A text that does not parse leaves the unparsed components as they were, yet the call
        // still returns true because the key exists.
        std::sscanf(it->second.c_str(), "%f,%f,%f", &out.x, &out.y, &out.z);
        return true;
    }
    bool getColor(const std::string& g, const std::string& k, Engine::cColor& out) override
    {
        const auto it = values.find(g + "/" + k);
        if (it == values.end())
            return false;
        // The text is hex ARGB read by std::stoul in base 16, so "FF808080" gives alpha 0xFF and
        // grey channels.
        out = Engine::colorFromArgb(static_cast<uint32_t>(std::stoul(it->second, nullptr, 16)));
        return true;
    }
    bool getFloat(const std::string& g, const std::string& k, float& out, float def) override
    {
        const auto it = values.find(g + "/" + k);
        out = it == values.end() ? def : std::stof(it->second);
        return it != values.end();
    }
    bool getULong(const std::string& g, const std::string& k, uint32_t& out, uint32_t def) override { return number(g, k, out, def); }
    bool getLong(const std::string& g, const std::string& k, int32_t& out, int32_t def) override { return number(g, k, out, def); }
    bool getUInt(const std::string& g, const std::string& k, uint32_t& out, uint32_t def) override { return number(g, k, out, def); }
    bool getInt(const std::string& g, const std::string& k, int32_t& out, int32_t def) override { return number(g, k, out, def); }
    bool getBool(const std::string& g, const std::string& k, bool& out, bool def) override
    {
        // The default goes in as 0 or 1, so a missing key yields the default and any found number
        // other than 0 yields true.
        int32_t n = def ? 1 : 0;
        const bool found = number(g, k, n, n);
        out = n != 0;
        return found;
    }

private:
    // Shared by the integer getters: the text is read by std::stol and cast to T, and the default
    // is used only when the key is absent.
    template <class T>
    bool number(const std::string& g, const std::string& k, T& out, T def)
    {
        const auto it = values.find(g + "/" + k);
        out = it == values.end() ? def : static_cast<T>(std::stol(it->second));
        return it != values.end();
    }
};

} // namespace graphicstest
