/*
 * Tests that load effect files written by the fixture writer through a particle library built on
 * recording fakes. Most go through Kit, which creates and initialises the library and loads bytes
 * from a MemoryIO. The checks then compare the loaded prototypes, shapes and mesh with what was
 * written, or match the exact message of the exception a spoiled file raises. The round trip runs
 * over every accepted version to check what older versions derive or lack. The PfxByName fixture
 * instead installs a table resolver and loads by file name, where trailing bytes are treated
 * differently than through a byte source.
 */
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FileManager.h"
#include "Library.h"
#include "PfxFile.h"
#include "pfx_fakes.h"
#include "pfx_fixtures.h"

using namespace PfxParticles;
using namespace PfxTest;

namespace {

// The accepted range; 0x23FFF and 0x28001, just outside it, are refused below.
constexpr uint32_t kVersions[] = {0x24000, 0x25000, 0x26000, 0x27000, 0x28000};

/** A library on a recording device, destroyed with the fixture. */
struct Kit {
    // Declared before library, so the device and loader are still alive when the destructor shuts
    // the library down and destroys it.
    RecordingDevice device;
    AtlasLoader loader;
    IPfxParticleLibrary* library;
    explicit Kit(uint32_t flags = PFX_FLAG_UNTRANSFORMED) : library(CreateParticleLibrary(kPfxKitVersion, flags))
    {
        library->Init(&device, &loader);
    }
    ~Kit()
    {
        library->Shutdown();
        DestroyParticleLibrary(library);
    }
    // The byte source lives only for the LoadPfxFile call; the result is cast to CPfxFile to reach
    // its internals, and any exception passes to the caller.
    std::unique_ptr<CPfxFile> load(const std::vector<uint8_t>& bytes)
    {
        MemoryIO io(bytes);
        return std::unique_ptr<CPfxFile>(static_cast<CPfxFile*>(library->LoadPfxFile(&io)));
    }
};

// Throws when the name is missing, so the test stops there instead of using a null pointer.
CPfxParticleEmitterPrototype& prototype(CPfxFile& file, const char* name)
{
    auto* found = static_cast<CPfxParticleEmitterPrototype*>(file.FindEmitter(name));
    if (!found)
        throw std::runtime_error(std::string("no emitter ") + name);
    return *found;
}

// A fresh Kit per call; returns the CPfxException message or "(loaded)", while other exception
// types propagate.
std::string loadError(const std::vector<uint8_t>& bytes)
{
    Kit kit;
    try {
        kit.load(bytes);
    } catch (const CPfxException& e) {
        return e.GetMessage();
    }
    return "(loaded)";
}

// Compares count, smoothness and the time and value of each key, not the key words.
void expectSameList(const CPfxKeyList& a, const CPfxKeyList& b)
{
    ASSERT_EQ(a.GetCount(), b.GetCount());
    EXPECT_EQ(a.IsSmooth(), b.IsSmooth());
    for (int32_t i = 0; i < a.GetCount(); ++i) {
        EXPECT_EQ(a.GetKey(i).m_fTime, b.GetKey(i).m_fTime);
        EXPECT_EQ(a.GetKey(i).m_fValue, b.GetKey(i).m_fValue);
    }
}

} // namespace

TEST(PfxReader, EveryVersionRoundTripsWithItsDerivedLists)
{
    for (uint32_t version : kVersions) {
        SCOPED_TRACE(testing::Message() << std::hex << version);
        Kit kit;
        auto file = kit.load(PfxWriter::write(makeEffect(version)));
        ASSERT_EQ(file->GetNumEmitters(), 2);
        EXPECT_EQ(file->GetEmitter(1), file->FindEmitter("Smoke"));
        // Names are matched case-sensitively.
        EXPECT_EQ(file->FindEmitter("smoke"), nullptr);
        EXPECT_EQ(file->FindEmitter("dust"), nullptr); // nested ones are not searched

        CPfxParticleEmitterPrototype& fire = prototype(*file, "fire");
        for (int i = 0; i < 20; ++i) {
            // E15 and E16 change with the version and are checked below.
            if (i != 15 && i != 16) {
                EXPECT_EQ(fire.m_Keys[i].GetValue(0), static_cast<float>(i + 1)) << "E" << i;
            }
        }
        // Before 0x25000, E15 at time 10 reads 5.0 rather than the written 2.5, E16 becomes a copy
        // of E15 instead of holding 17, and uniformY takes the uniformX value 3.
        const bool old = version < 0x25000;
        EXPECT_FLOAT_EQ(fire.m_Keys[15].GetValue(10), old ? 5.0f : 2.5f);
        if (old)
            expectSameList(fire.m_Keys[16], fire.m_Keys[15]);
        else
            EXPECT_EQ(fire.m_Keys[16].GetValue(0), 17.0f);
        EXPECT_EQ(fire.m_nUniformY, old ? 3 : 7);
        EXPECT_EQ(fire.m_Wind[1], -0.5f);
        EXPECT_EQ(fire.m_Color[3], 0.4f);
        EXPECT_TRUE(fire.m_bOpposite);
        EXPECT_FALSE(fire.m_bBothSides);
        EXPECT_EQ(fire.m_EmitShape, 3u);
        EXPECT_TRUE(fire.m_b3D);
        EXPECT_FALSE(fire.m_bSecondEmitterFlag);
        EXPECT_EQ(fire.m_SpawnMode, 1u);
        EXPECT_EQ(fire.GetEmitterValue(), 42.0f);
        EXPECT_TRUE(fire.HasImmortalLayers());

        ASSERT_EQ(fire.m_Layers.size(), 1u);
        CPfxParticleLayerPrototype& flame = *fire.m_Layers[0];
        EXPECT_STREQ(flame.m_Name.c_str(), "flame");
        ASSERT_NE(flame.m_pShape, nullptr);
        EXPECT_EQ(flame.m_pShape->m_nId, 1);
        EXPECT_EQ(flame.m_Keys[7].GetCount(), 4);
        EXPECT_FALSE(flame.m_Keys[7].IsInline());
        // The file stores key words 2, 3, 5, 4, 6.
        const uint32_t words[] = {11, 12, 14, 13, 15};
        for (int w = 0; w < 5; ++w)
            EXPECT_EQ(flame.m_Keys[7].GetKey(0).m_Words[w], words[w]);
        // Before 0x26000, L8 has four keys like L7, and L18 and L31 hold the value written one
        // list lower: 117 = 100 + 17 and 130 = 100 + 30. L23 reads 0 at time 5 before 0x27000.
        const bool before26 = version < 0x26000;
        EXPECT_EQ(flame.m_Keys[8].GetCount(), before26 ? 4 : 1);
        EXPECT_EQ(flame.m_Keys[18].GetValue(0), before26 ? 117.0f : 118.0f);
        EXPECT_EQ(flame.m_Keys[31].GetValue(0), before26 ? 130.0f : 131.0f);
        EXPECT_EQ(flame.m_Keys[23].GetValue(5), version < 0x27000 ? 0.0f : 123.0f);
        // Lists whose values do not depend on the version.
        for (int i : {0, 6, 12, 20, 28, 34, 39, 41})
            EXPECT_EQ(flame.m_Keys[i].GetValue(0), static_cast<float>(100 + i)) << "L" << i;
        EXPECT_FALSE(flame.m_bAdditive);
        EXPECT_EQ(flame.m_nRotationAngle, -45);
        EXPECT_TRUE(flame.m_bFlipV);
        // The fixture flags 0x1 | 0x2 | 0x10 | 0x20 set these three and leave spin sign and
        // proportional clear.
        EXPECT_TRUE(flame.m_bBurst && flame.m_bImmortal && flame.m_bRandomOrbitSign);
        EXPECT_FALSE(flame.m_bRandomSpinSign || flame.m_bProportional);
        ASSERT_EQ(flame.m_ColorKeys.m_Keys.size(), 2u);
        EXPECT_EQ(flame.m_ColorKeys.m_Keys[1].m_fBlue, 1.0f);
        EXPECT_EQ(flame.m_ColorKeys.m_nRepeat, 2);
        EXPECT_TRUE(flame.m_bRandomColor);
        EXPECT_EQ(flame.m_OrientationType, 2u);
        EXPECT_EQ(flame.m_LocalAngles[2], 0.3f);
        // The weights of the two mesh references, 3 and 4, add up to 7; both name instance 9.
        EXPECT_EQ(flame.m_MeshRefs.m_nTotalWeight, 7u);
        ASSERT_EQ(flame.m_MeshRefs.m_Refs.size(), 2u);
        EXPECT_EQ(flame.m_MeshRefs.m_Refs[0].m_pInstance->m_nId, 9u);
        EXPECT_TRUE(flame.m_MeshRefs.m_Refs[0].m_bRandomAxisAngle);
        EXPECT_FALSE(flame.m_bUseAlpha);
        EXPECT_EQ(flame.m_nBurstCount, 12u);
        EXPECT_EQ(flame.m_fPivotY, -0.25f);

        // Nested two deep, with the parents set and the root's 3-D flag seen from below.
        ASSERT_EQ(flame.m_Emitters.size(), 1u);
        CPfxParticleEmitterPrototype& ember = *flame.m_Emitters[0];
        EXPECT_STREQ(ember.GetName(), "ember");
        EXPECT_EQ(ember.m_pParentLayer, &flame);
        EXPECT_EQ(ember.m_pParentEmitter, &fire);
        CPfxParticleEmitterPrototype& dust = *ember.m_Layers.at(0)->m_Emitters.at(0);
        EXPECT_STREQ(dust.GetName(), "dust");
        // Clearing dust's own flag does not change Is3D, which follows the root emitter fire,
        // whose flags 3 make it 3-D.
        dust.m_b3D = false;
        EXPECT_TRUE(dust.Is3D());
        EXPECT_EQ(dust.GetRootEmitter(), &fire);

        // Shape id 77 matches no shape and leaves the layer with none, without an error.
        EXPECT_EQ(prototype(*file, "Smoke").m_Layers.at(0)->m_pShape, nullptr);

        // Shapes: the unused one loses its frames but keeps its name and id.
        const auto& shapes = file->GetShapes();
        ASSERT_EQ(shapes.size(), 2u);
        EXPECT_EQ(shapes[0]->GetNumFrames(), 2);
        // Embedded frame bytes are kept as read: the three bytes abc.
        EXPECT_EQ(shapes[0]->m_pFrameList[0]->m_nFileBytes, 3u);
        EXPECT_EQ(std::memcmp(shapes[0]->m_pFrameList[0]->m_pFile.get(), "abc", 3), 0);
        EXPECT_EQ(shapes[0]->m_pFrameList[0]->m_fWidth, 32.0f);
        EXPECT_EQ(shapes[0]->m_fFrameRate, 12.5f);
        EXPECT_EQ(shapes[0]->m_nLoops, 2u);
        EXPECT_TRUE(shapes[0]->m_bPingPong);
        // The random start frame is read only from 0x25000 on.
        EXPECT_EQ(shapes[0]->m_bRandomStartFrame, !old);
        EXPECT_STREQ(shapes[1]->GetName().c_str(), "unused");
        EXPECT_EQ(shapes[1]->m_nId, 2);
        EXPECT_EQ(shapes[1]->GetNumFrames(), 0);

        // Mesh section.
        CPfxAse& ase = file->GetAse();
        ASSERT_EQ(ase.m_Materials.size(), 1u);
        // References are resolved to pointers: map 2 to the bitmap with id 7, the object to
        // material 3, and instance 9 to object 5.
        EXPECT_EQ(ase.m_Materials[0]->m_pMap2->m_pBitmap, ase.m_Bitmaps.at(0).get());
        EXPECT_EQ(ase.m_Materials[0]->m_pMap2->m_Words[0], 6u);
        auto& object = static_cast<CPfxAse::CGeomObject&>(*ase.m_Objects.at(0));
        EXPECT_EQ(object.m_pMaterial, ase.m_Materials[0].get());
        EXPECT_EQ(ase.m_Instances.at(0)->m_pObject, &object);
    }
}

TEST(PfxReader, KeepAllShapesFlagKeepsUnusedFrames)
{
    Kit kit(PFX_FLAG_UNTRANSFORMED | PFX_FLAG_KEEP_ALL_SHAPES);
    auto file = kit.load(PfxWriter::write(makeEffect(0x28000)));
    EXPECT_EQ(file->GetShapes()[1]->GetNumFrames(), 1);
}

TEST(PfxReader, BuildsTheMeshVertexBufferFromFacesAndTextureFaces)
{
    Kit kit;
    auto file = kit.load(PfxWriter::write(makeEffect(0x28000)));
    // The particle buffer comes first, then one buffer per instance.
    ASSERT_EQ(kit.device.buffers.size(), 2u);
    const RecordingBuffer& mesh = *kit.device.buffers[1];
    // Two triangles of three corners each give 6 vertices of 24 bytes: position in words 0 to 2,
    // colour in word 3, texture coordinates in words 4 and 5.
    EXPECT_EQ(mesh.vertexCount, 6u);
    EXPECT_EQ(mesh.vertexSize, 24u);
    // The same format as the particle buffer in untransformed mode.
    EXPECT_EQ(mesh.format, 0x10009u);
    ASSERT_EQ(mesh.data.size(), 6u * 24u);
    auto floatAt = [&](size_t vertex, size_t word) {
        float f;
        std::memcpy(&f, mesh.data.data() + vertex * 24 + word * 4, 4);
        return f;
    };
    // Second face, third corner: vertex 3 (0, 1, 2) with texture vertex 2 (1, 1).
    EXPECT_EQ(floatAt(5, 1), 1.0f);
    EXPECT_EQ(floatAt(5, 2), 2.0f);
    EXPECT_EQ(floatAt(5, 4), 1.0f);
    EXPECT_EQ(floatAt(5, 5), 1.0f);
    uint32_t colour;
    // Bytes 12 to 15 of the first vertex: its colour is white.
    std::memcpy(&colour, mesh.data.data() + 12, 4);
    EXPECT_EQ(colour, 0xFFFFFFFFu);
}

TEST(PfxReader, MeshBufferFailuresCarryTheDeviceCode)
{
    {
        Kit kit;
        // Buffer creation fails here; the second block fails the data copy instead, and each
        // device code reaches the exception.
        kit.device.bufferResult = -7;
        try {
            kit.load(PfxWriter::write(makeEffect(0x28000)));
            FAIL() << "no exception";
        } catch (const PfxGraphics::CPfxGraphicsException& e) {
            EXPECT_STREQ(e.GetMessage(), "Unable to create mesh vertex buffer");
            EXPECT_EQ(e.GetCode(), -7);
        }
    }
    Kit kit;
    kit.device.copyResult = -3;
    try {
        kit.load(PfxWriter::write(makeEffect(0x28000)));
        FAIL() << "no exception";
    } catch (const PfxGraphics::CPfxGraphicsException& e) {
        EXPECT_STREQ(e.GetMessage(), "Can't copy buffer data to mesh vertex buffer");
        EXPECT_EQ(e.GetCode(), -3);
    }
}

TEST(PfxReader, RefusesWrongIdAndVersionsOutsideTheRange)
{
    PfxWriter::Effect effect = makeEmptyEffect(0x28000);
    effect.fileId = 0x45584651;
    // The ID is checked before the version.
    EXPECT_EQ(loadError(PfxWriter::write(effect)), "Invalid .pfx file ID");
    EXPECT_EQ(loadError(PfxWriter::write(makeEmptyEffect(0x23FFF))),
              "File was saved using old effect editor. Please, update this .pfx file.");
    EXPECT_EQ(loadError(PfxWriter::write(makeEmptyEffect(0x28001))),
              "File was saved using new effect editor. Please, make sure your are using SDK from the same "
              "distribution.");
}

TEST(PfxReader, EveryTruncationIsRefusedWithTheArchiveMessage)
{
    // Every prefix, from empty to one byte short, must fail with an archive read error; the same
    // Kit is reused for all loads.
    const std::vector<uint8_t> whole = PfxWriter::write(makeEffect(0x26000));
    Kit kit;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
        try {
            kit.load(part);
            FAIL() << "loaded a file cut at " << cut;
        } catch (const CPfxException& e) {
            ASSERT_EQ(std::string(e.GetMessage()).rfind("Archive serialization error: Cannot read ", 0), 0u)
                << cut << ": " << e.GetMessage();
        }
    }
    // Cut inside the trailer: exactly the bytes asked for and obtained.
    std::vector<uint8_t> part(whole.begin(), whole.end() - 2);
    try {
        kit.load(part);
        FAIL();
    } catch (const CPfxException& e) {
        EXPECT_STREQ(e.GetMessage(), "Archive serialization error: Cannot read 4 bytes, 2 readed");
    }
}

TEST(PfxReader, RefusesBrokenReferencesAndCounts)
{
    struct Case {
        const char* name;
        void (*spoil)(PfxWriter::Effect&);
        const char* message;
    } cases[] = {
        {"object type", [](PfxWriter::Effect& e) { e.mesh.objects[0].type = 2; },
         "Invalid .pfx file: unknown mesh object type 2"},
        {"instance object", [](PfxWriter::Effect& e) { e.mesh.instances[0].objectId = 6; },
         "Invalid .pfx file: mesh instance 9 refers to missing object 6"},
        {"map bitmap", [](PfxWriter::Effect& e) { e.mesh.materials[0].map2->bitmapId = 8; },
         "Invalid .pfx file: material map refers to missing bitmap 8"},
        {"material", [](PfxWriter::Effect& e) { e.mesh.objects[0].materialId = 4; },
         "Invalid .pfx file: object 'quad' refers to missing material 4"},
        {"mesh ref", [](PfxWriter::Effect& e) { e.emitters[0].layers[0].meshRefs[1].instanceId = 10; },
         "Invalid .pfx file: layer 'flame' refers to missing mesh instance 10"},
        {"face index", [](PfxWriter::Effect& e) { e.mesh.objects[0].faces[1].v[2] = 4; },
         "Invalid .pfx file: mesh face vertex index 4 out of range (4)"},
        {"texture face index", [](PfxWriter::Effect& e) { e.mesh.objects[0].channels[0].faces[0].v[0] = 3; },
         "Invalid .pfx file: texture face vertex index 3 out of range (3)"},
        {"channels", [](PfxWriter::Effect& e) { e.mesh.objects[0].channels.resize(129); },
         "Invalid .pfx file: 129 mapping channels (at most 128)"},
        {"no channel", [](PfxWriter::Effect& e) { e.mesh.objects[0].channels.clear(); },
         "Invalid .pfx file: object 'quad' has 2 faces but 0 texture faces"},
        {"few texture faces", [](PfxWriter::Effect& e) { e.mesh.objects[0].channels[0].faces.pop_back(); },
         "Invalid .pfx file: object 'quad' has 2 faces but 1 texture faces"},
        {"huge count", [](PfxWriter::Effect& e) { e.emitters[0].layers[0].colors.clear(); e.emitters.clear();
                                                  e.shapes.clear(); e.mesh = {}; e.trailer[0] = 0xFFFFFFFF; },
         nullptr},
    };
    // Each case spoils a fresh copy of the full effect and expects the exact message.
    for (const Case& c : cases) {
        PfxWriter::Effect effect = makeEffect(0x28000);
        c.spoil(effect);
        std::vector<uint8_t> bytes = PfxWriter::write(effect);
        // The huge-count case strips the effect down so the file is tiny, then overwrites the four
        // bytes at offsets 24 to 27; the load must end in an archive read error.
        if (!c.message) {
            // A shape count claiming four billion shapes in a tiny file.
            bytes[8 + 16] = 0xFF;
            bytes[8 + 17] = 0xFF;
            bytes[8 + 18] = 0xFF;
            bytes[8 + 19] = 0xFF;
            EXPECT_EQ(loadError(bytes).rfind("Archive serialization error: Cannot read ", 0), 0u) << c.name;
            continue;
        }
        EXPECT_EQ(loadError(bytes), c.message) << c.name;
    }
}

TEST(PfxReader, NestingDepthIsBounded)
{
    PfxWriter::Effect effect = makeEmptyEffect(0x28000);
    PfxWriter::Emitter inner = makeEmitter("deep");
    // Wraps the inner emitter kMaxNesting + 1 times, each time in a new emitter through a fresh
    // layer, one level more than allowed.
    for (int i = 0; i < CPfxFile::kMaxNesting + 1; ++i) {
        PfxWriter::Layer layer;
        layer.nested.push_back(inner);
        PfxWriter::Emitter outer;
        outer.name = "level";
        outer.layers.push_back(layer);
        inner = outer;
    }
    effect.emitters.push_back(inner);
    EXPECT_EQ(loadError(PfxWriter::write(effect)), "Invalid .pfx file: emitters nested deeper than 32 levels");
}

TEST(PfxReader, LongStringsUseTheWideLengthPrefixes)
{
    PfxWriter::Effect effect = makeEmptyEffect(0x28000);
    // 300 characters do not fit a one-byte length and 70000 do not fit a two-byte one.
    effect.emitters.push_back(makeEmitter(std::string(70000, 'n')));
    effect.emitters.push_back(makeEmitter(std::string(300, 'm')));
    Kit kit;
    auto file = kit.load(PfxWriter::write(effect));
    EXPECT_EQ(std::strlen(file->GetEmitter(0)->GetName()), 70000u);
    EXPECT_EQ(std::strlen(file->GetEmitter(1)->GetName()), 300u);
}

TEST(PfxReader, BitmapsFileShapesTakeTheirFramesFromTheLoader)
{
    PfxWriter::Effect effect = makeEmptyEffect(0x28000);
    PfxWriter::Shape atlas;
    atlas.name = "sparkle";
    atlas.id = 4;
    atlas.bitmapsFile = "fx/atlas.bmf";
    effect.shapes.push_back(atlas);
    PfxWriter::Emitter e = makeEmitter("glint");
    PfxWriter::Layer l = makeLayer("glint");
    l.shapeId = 4;
    e.layers.push_back(l);
    effect.emitters.push_back(e);

    Kit kit;
    // The loader reports three frames for the shape.
    kit.loader.file.frames = 3;
    {
        auto file = kit.load(PfxWriter::write(effect));
        ASSERT_EQ(kit.loader.loaded.size(), 1u);
        // The loader is asked once, with the stored file name and the shape name.
        EXPECT_EQ(kit.loader.loaded[0], std::make_pair(std::string("fx/atlas.bmf"), std::string("sparkle")));
        const CPfxParticleShape& shape = *file->GetShapes().at(0);
        ASSERT_EQ(shape.GetNumFrames(), 3);
        // Bitmaps-file frames carry no embedded bytes.
        EXPECT_EQ(shape.m_pFrameList[0]->m_pFile, nullptr);

        // Frame size and texture rectangle come from the atlas when textures are created.
        file->CreateTextures();
        EXPECT_EQ(shape.m_pFrameList[0]->m_fWidth, 16.0f);
        EXPECT_EQ(shape.m_pFrameList[0]->m_fHeight, 64.0f);
        EXPECT_EQ(shape.m_pFrameList[2]->m_fLeft, 0.25f);
        uint32_t first = 9, second = 9;
        file->GetTextureStats(&first, &second);
        // The atlas texture is not counted in the file's texture stats.
        EXPECT_EQ(first + second, 0u);
        file->DestroyTextures();
        EXPECT_EQ(kit.loader.file.texturesAlive, 1); // the atlas keeps its texture
        EXPECT_EQ(kit.loader.released, 0);
    }
    // The bitmaps file is released once, when the loaded effect is destroyed at the end of the
    // block.
    EXPECT_EQ(kit.loader.released, 1);
}

TEST(PfxReader, EmbeddedFramesGoToTheDeviceUndecodedWhenAsked)
{
    // With undecoded images each embedded frame goes to CreateTexture as it is; the unused shape
    // has already lost its frame.
    Kit kit(PFX_FLAG_UNDECODED_IMAGES | PFX_FLAG_UNTRANSFORMED);
    auto file = kit.load(PfxWriter::write(makeEffect(0x28000)));
    file->CreateTextures();
    EXPECT_EQ(kit.device.texturesAlive, 2); // the two frames of the used shape
    file->CreateTextures();                 // frames with a texture are skipped
    EXPECT_EQ(kit.device.texturesAlive, 2);
    file->DestroyTextures();
    EXPECT_EQ(kit.device.texturesAlive, 0);
}

TEST(PfxLibrary, VersionCheckAndBufferSizes)
{
    // The message gives both the library's version and the requested one.
    try {
        CreateParticleLibrary(0x1010E, PFX_FLAG_UNTRANSFORMED);
        FAIL() << "no exception";
    } catch (const CPfxException& e) {
        EXPECT_STREQ(e.GetMessage(), "Incompatible particle kit and SDK version (DLL = 1.1.14, SDK = 1.1.15)");
    }
    // Each library makes one particle buffer of 8192 vertices, 2048 quads of four; a vertex is 24
    // bytes untransformed and 28 otherwise.
    for (uint32_t flags : {PFX_FLAG_UNTRANSFORMED, 0u}) {
        Kit kit(flags);
        ASSERT_EQ(kit.device.buffers.size(), 1u);
        EXPECT_EQ(kit.device.buffers[0]->vertexCount, 8192u);
        EXPECT_EQ(kit.device.buffers[0]->vertexSize, flags ? 24u : 28u);
        EXPECT_EQ(kit.device.buffers[0]->format, flags ? 0x10009u : 0x1000Du);
        EXPECT_EQ(kit.library->GetBatchSize(), 2048);
        kit.device.calls.clear();
        // With nothing queued, flushing makes no device call.
        kit.library->FlushQuads();
        EXPECT_TRUE(kit.device.calls.empty());
    }
    RecordingDevice failing;
    failing.bufferResult = -5;
    IPfxParticleLibrary* library = CreateParticleLibrary(kPfxKitVersion, 2);
    // Init rethrows a failed particle buffer with the device code; Shutdown may then be called
    // twice.
    try {
        library->Init(&failing, nullptr);
        FAIL() << "no exception";
    } catch (const PfxGraphics::CPfxGraphicsException& e) {
        EXPECT_STREQ(e.GetMessage(), "Can't particles vertex buffer");
        EXPECT_EQ(e.GetCode(), -5);
    }
    library->Shutdown();
    library->Shutdown();
    DestroyParticleLibrary(library);
}

TEST(PfxLibrary, UnknownEmitterNameIsRefused)
{
    Kit kit;
    auto file = kit.load(PfxWriter::write(makeEffect(0x28000)));
    try {
        // Emitter names are case-sensitive: FIRE does not find fire.
        file->CreateEmitter("FIRE");
        FAIL() << "no exception";
    } catch (const CPfxException& e) {
        EXPECT_STREQ(e.GetMessage(), "Unable to find particle emitter 'FIRE'");
    }
    // SetUserData returns the value just set.
    EXPECT_EQ(file->SetUserData(5), 5);
    EXPECT_EQ(file->GetUserData(), 5);
}

class PfxByName : public testing::Test {
protected:
    // The resolver is installed for each test and removed after it, so other tests load by name
    // without it.
    void SetUp() override { SetPfxFileResolver(&m_resolver); }
    void TearDown() override { SetPfxFileResolver(nullptr); }

    // CPfxException is caught first, so its messages come bare, while other engine exceptions,
    // such as archive errors, get the archive prefix.
    std::string errorOf(const char* name)
    {
        try {
            std::unique_ptr<IPfxFile>(m_kit.library->LoadPfxFile(name));
        } catch (const CPfxException& e) {
            return e.GetMessage();
        } catch (const Engine::CException& e) {
            return std::string("archive: ") + e.GetMessage();
        }
        return "(loaded)";
    }

    TableResolver m_resolver;
    // Declared after the resolver, so the library is shut down before the resolver is destroyed.
    Kit m_kit;
};

TEST_F(PfxByName, LoadsOnlyFilesThatEndAfterTheirTrailer)
{
    const std::vector<uint8_t> good = PfxWriter::write(makeEffect(0x27000));
    std::vector<uint8_t> extra = good;
    extra.push_back(0);
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    m_resolver.files["fx/good.pfx"] = good;
    m_resolver.files["fx/extra.pfx"] = extra;
    m_resolver.files["fx/cut.pfx"] = cut;
    PfxWriter::Effect badId = makeEmptyEffect(0x28000);
    badId.fileId = 0;
    m_resolver.files["fx/id.pfx"] = PfxWriter::write(badId);
    m_resolver.files["fx/old.pfx"] = PfxWriter::write(makeEmptyEffect(0x23000));
    m_resolver.files["fx/new.pfx"] = PfxWriter::write(makeEmptyEffect(0x29000));

    // A backslash in the name is accepted and finds the file stored under a forward slash.
    EXPECT_EQ(errorOf("fx\\good.pfx"), "(loaded)");
    // By name, a file with bytes after its trailer is refused, unlike through a byte source at the
    // end.
    EXPECT_EQ(errorOf("fx/extra.pfx"), "Invalid or corrupted .pfx file 'fx/extra.pfx'");
    // One byte short: the last trailer word gets only 3 of its 4 bytes.
    EXPECT_EQ(errorOf("fx/cut.pfx"), "archive: Archive serialization error: Cannot read 4 bytes, 3 readed");
    EXPECT_EQ(errorOf("fx/id.pfx"), "Invalid .pfx file ID");
    EXPECT_EQ(errorOf("fx/old.pfx"), "File was saved using old effect editor. Please, update this .pfx file.");
    EXPECT_EQ(errorOf("fx/new.pfx"), "File was saved using new effect editor. Please, make sure your are using "
                                     "SDK from the same distribution.");
    // A name not in the table cannot be opened.
    EXPECT_EQ(errorOf("../outside.pfx"), "Unable to open .pfx file '../outside.pfx'");

    // The same extra byte through a byte source is accepted.
    EXPECT_NO_THROW(m_kit.load(extra));
}
