#pragma once

#include <cstdint>

#include "pfxparticles/PfxException.h"
#include "pfxparticles/PfxGraphics.h"

/**
 * The particle kit's boundary: the library, its effect files and emitters,
 * and the byte sources and loaders the game hands it. Errors are thrown as
 * CPfxException (CPfxGraphicsException for device failures).
 */
namespace PfxParticles {

/** The kit version callers must ask for: 1.1.15. */
constexpr uint32_t kPfxKitVersion = 0x1010F;

/** Library creation flags. */
constexpr uint32_t PFX_FLAG_UNDECODED_IMAGES = 1; ///< embedded images go to the device undecoded
constexpr uint32_t PFX_FLAG_UNTRANSFORMED = 2;    ///< 24-byte untransformed vertices (0x10009)
constexpr uint32_t PFX_FLAG_KEEP_ALL_SHAPES = 4;  ///< shapes no layer uses keep their frames

/** A byte source the game implements; the kit reads it forward from its current position. */
class IPfxFileIO {
public:
    /** Returns the bytes read. */
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    /** Returns the bytes written. */
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    /** Origin 0 from the start, 1 from the current position, 2 from the end; returns the new position. */
    virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
    /** The current position. */
    virtual int32_t Tell() = 0;
    virtual ~IPfxFileIO() = default;
};

/**
 * Turns a file name into a byte source for the by-name loader. The game sets
 * one (its file manager); without one no name can be opened, and the kit
 * never opens paths on its own.
 */
class IPfxFileResolver {
public:
    /** A new byte source positioned at the start of the named file, or null. The caller deletes it. */
    virtual IPfxFileIO* Open(const char* name) = 0;
    virtual ~IPfxFileResolver() = default;
};

/** Sets (or clears, with null) the resolver used by LoadPfxFile by name. Not owned. */
void SetPfxFileResolver(IPfxFileResolver* resolver);
/** The resolver in use, or null. */
IPfxFileResolver* GetPfxFileResolver();

/**
 * Decodes an image file that the kit cannot read itself into 32-bit pixels
 * (blue, green, red, alpha in memory, rows top first). The pixels are
 * allocated with new uint32_t[] and handed to the caller. Returns false when
 * the bytes are no image it knows; may throw its own message.
 */
using PfxImageDecoder = bool (*)(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height,
                                 uint32_t** pixels);
/** Sets the decoder for embedded images (the engine's image decoder). */
void SetPfxImageDecoder(PfxImageDecoder decoder);
/** The decoder in use, or null. */
PfxImageDecoder GetPfxImageDecoder();

/** One loaded bitmaps file: named frames held in atlas textures. */
class IPfxBitmapsFile {
public:
    /** The file's name. */
    virtual const char* GetName() = 0;
    /** Number of frames of the named bitmap. */
    virtual int32_t GetNumFrames(const char* bitmap) = 0;
    /** The texture of one frame, its pixel size and its texture rectangle. The file keeps the texture. */
    virtual PfxGraphics::ITexture* GetFrame(const char* bitmap, int32_t index, int32_t* width, int32_t* height,
                                            float* left, float* top, float* right, float* bottom) = 0;
    virtual ~IPfxBitmapsFile() = default;
};

/** Loads the bitmaps files that effect files name. */
class IPfxBitmapsFileLoader {
public:
    /** The bitmaps file of that name for the given shape; must not be null. */
    virtual IPfxBitmapsFile* LoadBitmapsFile(const char* fileName, const char* shapeName) = 0;
    /** Called once per successful LoadBitmapsFile when the shape holding it goes away. */
    virtual void ReleaseBitmapsFile(IPfxBitmapsFile* file) = 0;
    virtual ~IPfxBitmapsFileLoader() = default;
};

/** What a birth callback may change about a new particle. */
struct CPfxParticleBirthInfo {
    float m_Position[3];
    float m_Direction[3];
    float m_fRotation;
    float m_EmitterPosition[3];
};

using PfxParticleBirthCallback = void (*)(CPfxParticleBirthInfo* info, uint32_t user);

/** A caller-supplied obstacle particles bounce off. */
class IPfxParticleDeflector {
public:
    /** Non-zero when the particle hits within the remaining step; then updates position, velocity, direction and *impact. */
    virtual int32_t Deflect(float time, float position[3], float velocity[3], float direction[3], float remaining,
                            float sizeX, float word, int32_t index, float* impact, int32_t reserved) = 0;
    virtual ~IPfxParticleDeflector() = default;
};

/** Shared by emitter prototypes and running emitters. */
class IPfxParticleEmitter {
public:
    /** Removes every particle. */
    virtual void Reset() = 0;
    /** Draws with a particle budget (-1 all); returns the particles drawn. */
    virtual int32_t Render(int32_t budget, int32_t randomSelection) = 0;
    /** Draws everything unless the tint is fully transparent. */
    virtual int32_t RenderAll() = 0;
    /** One simulation step at time (seconds) by dt, emitting at (x, y, z). */
    virtual void Move(float time, float dt, float x, float y, float z, int32_t emit) = 0;
    /** Move at the stored emission position. */
    virtual void MoveInPlace(float time, float dt) = 0;
    /** Called before a step. */
    virtual void Prepare(float time, float dt) = 0;
    /** The 3-D switch of the root emitter. */
    virtual bool Is3D() = 0;
    /** The emitter's name; null when it has none. */
    virtual const char* GetName() = 0;
    /** Rotation of the emission, 3x4 row by row. */
    virtual void SetTransform(const float matrix[12]) = 0;
    /** World matrix, 3x4 row by row; returns whether it is the identity. */
    virtual bool SetWorldMatrix(const float matrix[12]) = 0;
    virtual void SetWind(float x, float y, float z) = 0;
    virtual void GetWind(float* x, float* y, float* z) = 0;
    virtual void SetColor(float r, float g, float b, float a) = 0;
    virtual void GetColor(float* r, float* g, float* b, float* a) = 0;
    virtual void SetTint(float r, float g, float b, float a) = 0;
    virtual void GetTint(float* r, float* g, float* b, float* a) = 0;
    /** Whether any particle lives. */
    virtual bool HasParticles() = 0;
    /** Live particles, nested emitters included. */
    virtual int32_t GetNumParticles() = 0;
    /** Adds an obstacle (not owned); returns it. */
    virtual IPfxParticleDeflector* AddDeflector(IPfxParticleDeflector* deflector) = 0;
    /** Draw offset. */
    virtual void SetPosition(float x, float y, float z) = 0;
    virtual void GetPosition(float* x, float* y, float* z) = 0;
    /** Draw scale. */
    virtual void SetScale(float scale) = 0;
    virtual float GetScale() = 0;
    /** Angle in radians added to the emission angle. */
    virtual void SetAngle(float angle) = 0;
    virtual void SetBirthCallback(PfxParticleBirthCallback callback, uint32_t user) = 0;
    /** Stores a word the kit never reads; returns it. */
    virtual int32_t SetUserData(int32_t value) = 0;
    virtual int32_t GetUserData() = 0;
    virtual float GetEmitterValue() = 0;
    /** Whether some layer's particles never age. */
    virtual bool HasImmortalLayers() = 0;
    virtual ~IPfxParticleEmitter() = default;
    /**
     * Size factor of the effect's particles (1 by default): each quad grows or
     * shrinks about its own centre, which stays where it is, nested emitters'
     * quads included. SetScale, by contrast, scales the places as well.
     */
    virtual void SetSizeFactor(float factor) = 0;
    virtual float GetSizeFactor() = 0;
};

/** The emitters RenderEmitters draws together; every one made from the same prototype. */
class IPfxEmitterList {
public:
    /** Number of emitters. */
    virtual int32_t GetCount() = 0;
    /** The emitter at index (0-based); a running emitter made by CreateEmitter. */
    virtual IPfxParticleEmitter* GetEmitter(int32_t index) = 0;

protected:
    ~IPfxEmitterList() = default;
};

/** One loaded effect file. Owned by the caller of LoadPfxFile. */
class IPfxFile {
public:
    /** Makes the device textures of the frames that need them. */
    virtual void CreateTextures() = 0;
    /** Destroys every frame texture. */
    virtual void DestroyTextures() = 0;
    /** A new running emitter of the named prototype, owned by the caller. Throws when none has the name. */
    virtual IPfxParticleEmitter* CreateEmitter(const char* name) = 0;
    /** Number of top-level emitter prototypes. */
    virtual int32_t GetNumEmitters() = 0;
    /** The first top-level prototype with exactly that name, or null. */
    virtual IPfxParticleEmitter* FindEmitter(const char* name) = 0;
    /** The prototype at index (file order); index must be below GetNumEmitters. */
    virtual IPfxParticleEmitter* GetEmitter(int32_t index) = 0;
    /** Restores every frame texture after a device loss. */
    virtual void RestoreTextures() = 0;
    /**
     * Draws several emitters of one prototype layer by layer, so that their
     * particles share batches; returns the particles drawn.
     */
    virtual int32_t RenderEmitters(IPfxEmitterList* list) = 0;
    virtual ~IPfxFile() = default;
    /** Sums the two counts every frame texture reports. */
    virtual void GetTextureStats(uint32_t* first, uint32_t* second) = 0;
    /** Stores a word the kit never reads; returns it. */
    virtual int32_t SetUserData(int32_t value) = 0;
    virtual int32_t GetUserData() = 0;
};

/** The particle library. */
class IPfxParticleLibrary {
public:
    /** Reads an effect file from the byte source's current position. */
    virtual IPfxFile* LoadPfxFile(IPfxFileIO* io) = 0;
    /** Reads a named effect file through the resolver; the file must end exactly after its trailer. */
    virtual IPfxFile* LoadPfxFile(const char* name) = 0;
    /** Takes the device and the bitmaps-file loader (neither owned) and makes the particle buffer. */
    virtual void Init(PfxGraphics::IDevice* device, IPfxBitmapsFileLoader* loader) = 0;
    /** Drops the particle buffer and vertex memory; safe twice. */
    virtual void Shutdown() = 0;
    /** Draws the pending particle quads. */
    virtual void FlushQuads() = 0;
    /** Quads per batch. */
    virtual int32_t GetBatchSize() = 0;

protected:
    ~IPfxParticleLibrary() = default;
};

/** A new library for kit version 0x1010F; throws CPfxException for any other version. */
IPfxParticleLibrary* CreateParticleLibrary(uint32_t version, uint32_t flags);
/** Destroys a library made by CreateParticleLibrary (call Shutdown first). */
void DestroyParticleLibrary(IPfxParticleLibrary* library);

} // namespace PfxParticles
