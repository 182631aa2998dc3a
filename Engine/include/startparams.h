#pragma once

#include <string>

#include "platform/window.h"

/** The start record that the program entry fills before the engine exists. */
struct EngineStartParams {
    using Callback = bool (*)(void* context);
    using FileFilter = bool (*)(const std::string& packName);

    EngineStartParams(const std::string& name, void* instance, Callback initCallback, Callback shutdownCallback,
                      void* callbackContext, FileFilter fileFilter)
        : m_instance(instance), m_init_callback(initCallback), m_shutdown_callback(shutdownCallback),
          m_callback_context(callbackContext), m_name(name), m_file_filter(fileFilter)
    {
    }

    /** A window the host already owns; null asks the engine for its own, whose handle is written back here. */
    Platform::WindowHandle m_window = nullptr;
    /** The program's module handle; nothing on this platform needs one. */
    void* m_instance = nullptr;
    /** When set, no sound manager is created. */
    bool m_no_sound = false;
    /** The game's init callback, run by iEngine::start. */
    Callback m_init_callback = nullptr;
    /** The game's shutdown callback, run by iEngine::shutdown. */
    Callback m_shutdown_callback = nullptr;
    /** Handed to both callbacks. */
    void* m_callback_context = nullptr;
    /** Appended to the base folder. */
    std::string m_name;
    /** When set, a second start brings the running copy's window back and exits. */
    bool m_single_instance = true;
    /** Decides which packs are indexed; null indexes all. */
    FileFilter m_file_filter = nullptr;
};
