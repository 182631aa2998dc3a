/*
 * Registers the model-related resource kinds with a resource manager and holds the GPU device that
 * resources upload to. Fonts, shaders and animations are made by the generic constructor-based
 * kind. Meshes use a kind that picks the class from the vertex format stored in the file.
 * readFileStart is the shared path by which these loaders get their bytes from the file manager.
 */
#include <algorithm>
#include <memory>

#include "bytereader.h"
#include "file.h"
#include "filemanager.h"
#include "resource/animation.h"
#include "resource/font.h"
#include "resource/mesh.h"
#include "resource/resourcedevice.h"
#include "resource/resourcemanager.h"
#include "resource/shader.h"

namespace Engine {

namespace {

Platform::gpu::iDevice* g_device = nullptr;

// Meshes are made by the class their file names, not by one constructor.
class cMeshKind final : public iResourceKind {
public:
    iResource* create(const std::string& name) const override { return createMeshFromFile(name); }
    // The pointer is cast to iMesh, so callers receive the mesh interface.
    void* face(iResource* resource) const override { return static_cast<iMesh*>(resource); }
};

} // namespace

void setResourceDevice(Platform::gpu::iDevice* device) { g_device = device; }
Platform::gpu::iDevice* getResourceDevice() { return g_device; }

bool readFileStart(const std::string& name, std::vector<uint8_t>& out, size_t limit)
{
    iFileManager* files = iFileManager::s_instance;
    uint32_t access = kFileRead;
    // A missing file manager counts the same as a missing file.
    std::unique_ptr<iFile> file(files != nullptr ? files->open(name, access) : nullptr);
    if (!file)
        return false;
    const int32_t size = file->getSize();
    // A size of zero or less reads nothing and still returns true. Example: a 1000-byte file with
    // a limit of 64 gives 64 bytes.
    out.resize(size > 0 ? std::min(static_cast<size_t>(size), limit) : 0);
    // A stream that delivers fewer bytes than it announced is read as the shorter file.
    const int32_t got = out.empty() ? 0 : file->read(out.data(), static_cast<uint32_t>(out.size()));
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return true;
}

void registerModelKinds(iResourceManager& manager)
{
    manager.registerKind(kResourceFont, std::make_unique<tResourceKind<cFont>>());
    manager.registerKind(kResourceShader, std::make_unique<tResourceKind<cShader>>());
    manager.registerKind(kResourceMesh, std::make_unique<cMeshKind>());
    manager.registerKind(kResourceAnimation, std::make_unique<tResourceKind<cAnimation>>());
}

} // namespace Engine
