#pragma once

namespace Platform::gpu {
class iDevice;
}

namespace Engine {

class iResourceManager;

/**
 * The device that shaders and meshes create their device objects on. The
 * renderer sets it when its device exists and clears it before the device
 * goes; while none is set, those resources keep their bytes and hold no
 * device objects.
 */
void setResourceDevice(Platform::gpu::iDevice* device);
Platform::gpu::iDevice* getResourceDevice();

/**
 * Registers the font ("fnt"), shader ("vsh"), mesh ("mesh") and animation
 * ("anim") kinds with the manager. The engine calls it once, right after
 * creating the resource manager.
 */
void registerModelKinds(iResourceManager& manager);

} // namespace Engine
