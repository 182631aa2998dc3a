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

// The same text goes to stderr and into a message box, for a player who
// started the game from a launcher and sees no terminal. Most start-up
// failures come from a missing or unusable data folder: the text says where
// the game looked unless it says so already.
int reportStartFailure(const std::string& text, const std::string& dataFolder)
{
    std::string message = text;
    if (message.find(dataFolder) == std::string::npos)
        message += "\nThe game looked for its data in \"" + dataFolder + "\".";
    Platform::showErrorBox("Error", message);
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
    const std::string dataFolder = Engine::getDataFolder(params);
    try {
        engine.reset(Engine::createEngine(params));
    } catch (const char* text) {
        return reportStartFailure(text != nullptr ? text : "", dataFolder);
    } catch (const Engine::cString<std::string>& text) {
        return reportStartFailure(text, dataFolder);
    } catch (const Engine::cString<std::wstring>& text) {
        return reportStartFailure(toString(text), dataFolder);
    } catch (const std::exception& e) {
        return reportStartFailure(e.what(), dataFolder);
    }
    engine->runMainLoop();
    engine.reset();
    return 0;
}
