#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Ase.h"
#include "Prototype.h"
#include "Shape.h"
#include "pfxparticles/PfxInterfaces.h"

namespace Engine {
class CArchive;
}

namespace PfxParticles {

class CPfxParticleLibrary;

/** The four bytes "PFXE" and the editor versions the reader accepts. */
constexpr uint32_t kPfxFileId = 0x45584650;
constexpr uint32_t kPfxOldestVersion = 0x24000;
constexpr uint32_t kPfxNewestVersion = 0x28000;

/** One loaded effect file: prototypes, shapes and the mesh section. */
class CPfxFile final : public IPfxFile {
public:
    explicit CPfxFile(CPfxParticleLibrary* library) : m_pLibrary(library) {}
    ~CPfxFile() override;

    void CreateTextures() override;
    void DestroyTextures() override;
    IPfxParticleEmitter* CreateEmitter(const char* name) override;
    int32_t GetNumEmitters() override { return static_cast<int32_t>(m_Emitters.size()); }
    IPfxParticleEmitter* FindEmitter(const char* name) override;
    IPfxParticleEmitter* GetEmitter(int32_t index) override;
    void RestoreTextures() override;
    void RenderEmitters() override;
    void GetTextureStats(uint32_t* first, uint32_t* second) override;
    int32_t SetUserData(int32_t value) override { return m_UserData = value; }
    int32_t GetUserData() override { return m_UserData; }

    /** Reads the whole file into this empty object. */
    void Deserialize(Engine::CArchive& archive);

    /** Whether some layer of some prototype (nested ones included) uses the shape. */
    bool IsShapeUsed(const CPfxParticleShape* shape);
    /** The first shape with that id, or null. */
    CPfxParticleShape* FindShape(uint32_t id) const;

    CPfxParticleLibrary* GetLibrary() const { return m_pLibrary; }
    uint32_t GetVersion() const { return m_nVersion; }
    CPfxAse& GetAse() { return m_Ase; }
    const std::vector<std::unique_ptr<CPfxParticleEmitterPrototype>>& GetPrototypes() const { return m_Emitters; }
    const std::vector<std::unique_ptr<CPfxParticleShape>>& GetShapes() const { return m_Shapes; }

    /** Nesting depth of emitters inside layers that the reader accepts. */
    static constexpr int kMaxNesting = 32;
    /** Reader bookkeeping for nested emitters. */
    int m_nReadDepth = 0;

    CPfxFile(const CPfxFile&) = delete;
    CPfxFile& operator=(const CPfxFile&) = delete;

private:
    void readShape(Engine::CArchive& archive, CPfxParticleShape& shape);
    void readFrame(Engine::CArchive& archive, CPfxParticleShapeFrame& frame);
    void readBitmapsFileFrames(CPfxParticleShape& shape, const CPfxString& fileName);
    void pruneShapes();
    void buildMeshBuffers();

    CPfxParticleLibrary* m_pLibrary;
    uint32_t m_nVersion = 0;
    CPfxAse m_Ase;
    std::vector<std::unique_ptr<CPfxParticleEmitterPrototype>> m_Emitters;
    std::vector<std::unique_ptr<CPfxParticleShape>> m_Shapes;
    int32_t m_UserData = 0;
};

/**
 * Makes a running emitter from a prototype. Running emitters are built
 * elsewhere; until then this throws CPfxException.
 */
IPfxParticleEmitter* NewParticleEmitter(CPfxParticleEmitterPrototype& prototype);

} // namespace PfxParticles
