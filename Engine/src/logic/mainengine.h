#pragma once

#include <string>

#include "engine.h"

namespace Engine {

class cEngine final : public iEngine {
public:
    /**
     * Refuses a second copy of the program (brings the running one back and
     * ends the process with code 0), then creates the engine services in
     * their fixed order. Failures of the services pass through.
     */
    explicit cEngine(EngineStartParams& params);
    /** Deletes the services in their fixed order, then destroys the main window. */
    ~cEngine() override;

    bool runMainLoop() override;
    void applyVideoMode() override;
    void pumpMessages() override;
    Platform::WindowHandle getWindowHandle() const override { return m_window; }
    void* getInstanceHandle() const override { return m_instance; }
    bool isInternetConnected() override;

    const std::wstring& getClassName() const { return m_class_name; }
    const std::wstring& getBaseFolder() const { return m_base_folder; }
    void setWindowHandle(Platform::WindowHandle window) { m_window = window; }

    cEngine(const cEngine&) = delete;
    cEngine& operator=(const cEngine&) = delete;

private:
    void* m_instance = nullptr;
    Platform::WindowHandle m_window = nullptr;
    std::wstring m_class_name;
    std::wstring m_base_folder;
};

} // namespace Engine
