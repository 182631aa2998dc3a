#include "effectcheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "filemanager.h"
#include "narrowstring.h"
#include "pfxparticles/PfxInterfaces.h"
#include "pfxwriter/recording_device.h"
#include "resource/bytereader.h"

namespace DataCheck {

namespace {

using namespace PfxParticles;

// The kit reads forward from a whole file held in memory.
class cBytesIO final : public IPfxFileIO {
public:
    explicit cBytesIO(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    int32_t Read(void* buffer, int32_t count) override
    {
        const int32_t left = size() - m_position;
        const int32_t n = count < left ? count : left;
        if (n <= 0)
            return 0;
        std::memcpy(buffer, m_bytes.data() + m_position, static_cast<size_t>(n));
        m_position += n;
        return n;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int32_t Seek(int32_t offset, int32_t origin) override
    {
        const int64_t base = origin == 0 ? 0 : origin == 1 ? m_position : size();
        const int64_t target = base + offset;
        if (target >= 0 && target <= size())
            m_position = static_cast<int32_t>(target);
        return m_position;
    }
    int32_t Tell() override { return m_position; }
    int32_t size() const { return static_cast<int32_t>(m_bytes.size()); }

private:
    const std::vector<uint8_t>& m_bytes;
    int32_t m_position = 0;
};

// Only whether a named bitmaps file exists can be checked here: the file has
// no frames of its own, so nothing asks it for a texture.
class cFrameless final : public IPfxBitmapsFile {
public:
    const char* GetName() override { return "bitmaps"; }
    int32_t GetNumFrames(const char*) override { return 0; }
    PfxGraphics::ITexture* GetFrame(const char*, int32_t, int32_t* width, int32_t* height, float* left, float* top,
                                    float* right, float* bottom) override
    {
        *width = *height = 0;
        *left = *top = *right = *bottom = 0.0f;
        return nullptr;
    }
};

class cExistenceLoader final : public IPfxBitmapsFileLoader {
public:
    IPfxBitmapsFile* LoadBitmapsFile(const char* fileName, const char*) override
    {
        std::string name = fileName;
        stringToLower(name);
        Engine::iFileManager* files = Engine::iFileManager::s_instance;
        // A null answer makes the kit refuse the effect with the file's name.
        return files != nullptr && files->isIndexed(name) ? &m_file : nullptr;
    }
    void ReleaseBitmapsFile(IPfxBitmapsFile*) override {}

private:
    cFrameless m_file;
};

} // namespace

struct cEffectChecker::cState {
    PfxTest::RecordingGraphicsDevice device;
    cExistenceLoader loader;
    IPfxParticleLibrary* library = nullptr;
};

cEffectChecker::cEffectChecker() : m_state(std::make_unique<cState>())
{
    m_state->device.keepLog = false;
    m_state->library = CreateParticleLibrary(kPfxKitVersion, PFX_FLAG_UNTRANSFORMED);
    m_state->library->Init(&m_state->device, &m_state->loader);
}

cEffectChecker::~cEffectChecker()
{
    m_state->library->Shutdown();
    DestroyParticleLibrary(m_state->library);
}

std::string cEffectChecker::check(const std::string& name)
{
    std::vector<uint8_t> bytes;
    if (!Engine::readWholeFile(name, bytes))
        return "cannot be opened";
    cBytesIO io(bytes);
    try {
        std::unique_ptr<IPfxFile> file(m_state->library->LoadPfxFile(&io));
        // The game loads named effects whole: bytes after the trailer mean a damaged file.
        if (io.Tell() != io.size())
            return "bytes follow the end of the effect";
        file->CreateTextures();
        file->DestroyTextures();
    } catch (const CPfxException& error) {
        return error.GetMessage() != nullptr ? error.GetMessage() : "refused by the particle kit";
    }
    return {};
}

} // namespace DataCheck
