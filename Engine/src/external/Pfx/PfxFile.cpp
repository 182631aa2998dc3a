/*
 * Loads a .pfx effect into a CPfxFile and answers lookups on it. Deserialize checks the file id
 * and version, then reads the mesh section, the shapes and the emitter prototypes. Layers resolve
 * shape ids through FindShape and mesh ids through the mesh section, so both must be read first.
 * Unless the library's flag keeps all shapes, it then strips frames from shapes no prototype uses,
 * builds vertex buffers for mesh instances, and discards 13 trailing words. CreateEmitter throws
 * when no prototype has the name.
 */
#include "PfxFile.h"

#include <algorithm>
#include <cstring>

#include "FileManager.h"
#include "Library.h"

namespace PfxParticles {

CPfxFile::~CPfxFile()
{
    // Emitters are cleared before shapes, so the layer prototypes that point at shapes go first.
    m_Emitters.clear();
    m_Shapes.clear();
    m_Ase.Clear();
}

IPfxParticleEmitter* CPfxFile::FindEmitter(const char* name)
{
    // A null name matches nothing. Unnamed prototypes also never match, because their GetName
    // returns null.
    if (!name)
        return nullptr;
    for (auto& prototype : m_Emitters) {
        const char* own = prototype->GetName();
        if (own && std::strcmp(own, name) == 0)
            return prototype.get();
    }
    return nullptr;
}

IPfxParticleEmitter* CPfxFile::GetEmitter(int32_t index)
{
    if (index < 0 || index >= GetNumEmitters())
        return nullptr;
    return m_Emitters[static_cast<size_t>(index)].get();
}

IPfxParticleEmitter* CPfxFile::CreateEmitter(const char* name)
{
    // The cast holds because m_Emitters holds only CPfxParticleEmitterPrototype objects.
    auto* prototype = static_cast<CPfxParticleEmitterPrototype*>(FindEmitter(name));
    if (!prototype)
        throw CPfxException("Unable to find particle emitter '%s'", name ? name : "");
    return NewParticleEmitter(*prototype);
}

CPfxParticleShape* CPfxFile::FindShape(uint32_t id) const
{
    // When ids repeat, the first match wins.
    for (const auto& shape : m_Shapes)
        if (static_cast<uint32_t>(shape->m_nId) == id)
            return shape.get();
    return nullptr;
}

bool CPfxFile::IsShapeUsed(const CPfxParticleShape* shape)
{
    // One visitor goes through every prototype, and VisitShapes recurses into nested emitters.
    CPfxParticleShapeIsUsedVisitor visitor(shape);
    for (auto& prototype : m_Emitters)
        prototype->VisitShapes(visitor);
    return visitor.IsUsed();
}

// ---------------------------------------------------------------- reading

void CPfxFile::Deserialize(Engine::CArchive& archive)
{
    if (archive.ReadU32() != kPfxFileId)
        throw CPfxException("Invalid .pfx file ID");
    m_nVersion = archive.ReadU32();
    if (m_nVersion < kPfxOldestVersion)
        throw CPfxException("File was saved using old effect editor. Please, update this .pfx file.");
    if (m_nVersion > kPfxNewestVersion)
        throw CPfxException("File was saved using new effect editor. Please, make sure your are using SDK from "
                            "the same distribution.");

    m_Ase.Deserialize(archive, m_nVersion);

    const uint32_t shapes = archive.ReadU32();
    // The shape count is passed to CheckAvailable with a minimum record size of 19 bytes before
    // the loop allocates.
    archive.CheckAvailable(shapes, 4 + 1 + 4 + 4 + 4 + 2);
    for (uint32_t i = 0; i < shapes; ++i) {
        m_Shapes.push_back(std::make_unique<CPfxParticleShape>(this));
        readShape(archive, *m_Shapes.back());
    }

    const uint32_t emitters = archive.ReadU32();
    // Each emitter prototype is counted at a minimum of 160 bytes.
    archive.CheckAvailable(emitters, 20 * 8);
    for (uint32_t i = 0; i < emitters; ++i) {
        m_Emitters.push_back(std::make_unique<CPfxParticleEmitterPrototype>(this, nullptr, nullptr));
        m_Emitters.back()->Deserialize(archive, m_nVersion);
    }

    if (!(m_pLibrary->GetFlags() & PFX_FLAG_KEEP_ALL_SHAPES))
        pruneShapes();
    buildMeshBuffers();

    // Thirteen trailing 32-bit values are read and discarded.
    for (int i = 0; i < 13; ++i)
        archive.ReadU32();
}

void CPfxFile::readShape(Engine::CArchive& archive, CPfxParticleShape& shape)
{
    // Before 0x28000, the frame count comes before the name. From 0x28000 on, bit 0 of a flags
    // word chooses between a bitmaps file and embedded frames.
    if (m_nVersion < 0x28000) {
        const uint32_t frames = archive.ReadU32();
        archive.ReadString(shape.m_Name);
        shape.m_nId = archive.ReadI32();
        archive.CheckAvailable(frames, 12);
        for (uint32_t i = 0; i < frames; ++i) {
            shape.m_pFrameList.push_back(std::make_unique<CPfxParticleShapeFrame>(&shape));
            readFrame(archive, *shape.m_pFrameList.back());
        }
    } else {
        archive.ReadString(shape.m_Name);
        shape.m_nId = archive.ReadI32();
        const uint32_t flags = archive.ReadU32();
        if (flags & 1u) {
            CPfxString fileName;
            archive.ReadString(fileName);
            readBitmapsFileFrames(shape, fileName);
        } else {
            const uint32_t frames = archive.ReadU32();
            archive.CheckAvailable(frames, 12);
            for (uint32_t i = 0; i < frames; ++i) {
                shape.m_pFrameList.push_back(std::make_unique<CPfxParticleShapeFrame>(&shape));
                readFrame(archive, *shape.m_pFrameList.back());
            }
        }
    }
    shape.m_nLoops = archive.ReadU32();
    shape.m_fFrameRate = archive.ReadF32();
    shape.m_bReverse = archive.ReadBool();
    shape.m_bPingPong = archive.ReadBool();
    // Files older than 0x25000 get no random start frame.
    shape.m_bRandomStartFrame = m_nVersion >= 0x25000 ? archive.ReadBool() : false;
}

void CPfxFile::readFrame(Engine::CArchive& archive, CPfxParticleShapeFrame& frame)
{
    const uint32_t bytes = archive.ReadU32();
    archive.CheckAvailable(bytes, 1);
    // Larger sizes could not pass through archive.Read's int32 size.
    if (bytes > INT32_MAX)
        throw CPfxException("Invalid .pfx file: frame image of %u bytes", bytes);
    if (bytes > 0) {
        // Read in pieces so a source of unknown size cannot make us allocate what it never delivers.
        std::vector<uint8_t> image;
        // The image is read in 64 KiB pieces. For example, 150000 bytes are read as 65536, 65536
        // and 18928.
        for (uint32_t done = 0; done < bytes;) {
            const uint32_t piece = std::min<uint32_t>(bytes - done, 65536);
            image.resize(done + piece);
            archive.Read(image.data() + done, static_cast<int32_t>(piece));
            done += piece;
        }
        // The image is copied into an array of exactly the frame's size. A frame of zero bytes
        // gets no array but still records its size.
        frame.m_pFile = std::make_unique<uint8_t[]>(bytes);
        std::memcpy(frame.m_pFile.get(), image.data(), bytes);
    }
    frame.m_nFileBytes = bytes;
    frame.m_fWidth = archive.ReadF32();
    frame.m_fHeight = archive.ReadF32();
}

void CPfxFile::readBitmapsFileFrames(CPfxParticleShape& shape, const CPfxString& fileName)
{
    IPfxBitmapsFileLoader* loader = m_pLibrary->GetBitmapsFileLoader();
    if (!loader)
        throw CPfxException("Unable to load bitmaps file '%s': no loader", fileName.c_str());
    // The shape's name selects its frames within the bitmaps file.
    shape.m_pBitmapsFile = loader->LoadBitmapsFile(fileName.c_str(), shape.m_Name.c_str());
    if (!shape.m_pBitmapsFile)
        throw CPfxException("Unable to load bitmaps file '%s'", fileName.c_str());
    const int32_t frames = shape.m_pBitmapsFile->GetNumFrames(shape.m_Name.c_str());
    for (int32_t i = 0; i < frames; ++i) {
        shape.m_pFrameList.push_back(std::make_unique<CPfxParticleShapeFrame>(&shape));
        // These frames take their images from the bitmaps file, so they are marked as not owning a
        // texture.
        shape.m_pFrameList.back()->m_bOwnsTexture = false;
    }
}

void CPfxFile::pruneShapes()
{
    // Each IsShapeUsed call walks every prototype, so the cost grows with shapes times layers.
    for (auto& shape : m_Shapes)
        if (!IsShapeUsed(shape.get()))
            shape->StripFrames();
}

void CPfxFile::buildMeshBuffers()
{
    PfxGraphics::IDevice* device = m_pLibrary->GetDevice();
    for (auto& instance : m_Ase.m_Instances) {
        // Instances without an object are skipped. A device is required only when some instance
        // has an object.
        if (!instance->m_pObject)
            continue;
        if (!device)
            throw CPfxException("Unable to create mesh vertex buffer: no graphics device");
        static_cast<CPfxAse::CGeomObject*>(instance->m_pObject)->BuildVertexBuffer(*device);
    }
}

} // namespace PfxParticles
