#include "app/entry.h"

#include <clocale>
#include <exception>
#include <memory>
#include <string>

#include "app/app.h"
#include "engine.h"
#include "platform/services.h"
#include "textconv.h"
#include "trace.h"

namespace {

int reportStartFailure(const std::string& text)
{
    Platform::showErrorBox("Error", text);
    return 1;
}

} // namespace

int gameMain()
{
    std::setlocale(LC_ALL, "");
    EngineStartParams params("", nullptr, &appInit, &appShutdown, nullptr, nullptr);
    std::unique_ptr<Engine::iEngine> engine;
    // The engine lets the failures of its services pass; they end the program
    // here with their text instead of an uncaught exception.
    try {
        engine.reset(Engine::createEngine(params));
    } catch (const char* text) {
        return reportStartFailure(text != nullptr ? text : "");
    } catch (const Engine::cString<std::string>& text) {
        return reportStartFailure(text);
    } catch (const Engine::cString<std::wstring>& text) {
        return reportStartFailure(toString(text));
    } catch (const std::exception& e) {
        return reportStartFailure(e.what());
    }
    engine->runMainLoop();
    engine.reset();
    return 0;
}
