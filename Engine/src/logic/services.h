#pragma once

#include <vector>

struct EngineStartParams;

namespace Engine {

class cEngine;

/** One engine service: how it is made from the start record and how it goes. */
struct cServiceStep {
    const char* name;
    void (*create)(cEngine& engine, EngineStartParams& params);
    void (*destroy)();
};

/** The services in the order the engine constructor creates them. */
const std::vector<cServiceStep>& creationOrder();
/** The services in the order the engine destructor deletes them (the main window goes after these). */
const std::vector<cServiceStep>& destructionOrder();

/** Told of every service the engine creates (true) or deletes (false); for tests. */
using ServiceObserver = void (*)(const char* service, bool created);
void setServiceObserver(ServiceObserver observer);
void notifyServiceObserver(const char* service, bool created);

} // namespace Engine
