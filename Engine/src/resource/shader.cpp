/*
 * Loads a vertex shader's token stream from a named file or from memory, checks it and asks the
 * resource device to create a shader with one fixed vertex declaration. load trims the tokens to
 * the stream's own length, requires vs::translate to accept them, then calls create. Bad input
 * throws a cString. With no device, create leaves the handle as it is. unload gives the handle
 * back to a live device and zeroes it, and reload pairs unload with create.
 */
#include "resource/shader.h"

#include "bytereader.h"
#include "platform/gpu_device.h"
#include "platform/gpu_shader.h"
#include "resource/resourcedevice.h"
#include "trace.h"

namespace Engine {

namespace vs = Platform::gpu::vs;

// The static array is built once and passed to every createVertexShader call: stream 0, with
// registers 0, 5 and 7 typed Float3, Color and Float2.
const uint32_t* cShader::declaration()
{
    static const uint32_t tokens[] = {
        vs::declStream(0),
        vs::declRegister(0, vs::DeclType::Float3),
        vs::declRegister(5, vs::DeclType::Color),
        vs::declRegister(7, vs::DeclType::Float2),
        vs::kDeclEnd,
    };
    return tokens;
}

cShader::cShader(const std::string& name) : cResource(name)
{
    std::vector<uint8_t> file;
    if (!readWholeFile(name, file))
        throw cString<std::string>("Shader file not found: " + name);
    load(file.data(), file.size());
}

cShader::cShader(const std::string& name, const uint8_t* data, size_t size) : cResource(name) { load(data, size); }

cShader::~cShader()
{
    // The device may be gone already at shutdown; a live one gets its shader back.
    unload();
}

void cShader::load(const uint8_t* data, size_t size)
{
    // The device reads tokens up to the end token: make sure it lies inside the file first.
    cByteReader in(data, size);
    // Bytes past the last whole token are dropped here but still counted by the size check below.
    // For example, 10 bytes give 2 tokens and a remainder of 2, which throws.
    m_code.resize(size / 4);
    for (uint32_t& token : m_code)
        token = in.u32();
    // A length of 0 is treated as no complete stream within the tokens read.
    const size_t length = vs::tokenStreamLength(m_code.data(), m_code.size());
    if (size % 4 != 0 || m_code.empty() || length == 0)
        throw cString<std::string>("Invalid vertex shader (" + m_name + "): no complete token stream");
    // Anything after the stream's end is cut off, so the device gets exactly the stream.
    m_code.resize(length);
    std::string program, error;
    // Translation only validates here: the program text is not kept.
    if (!vs::translate(m_code.data(), m_code.size(), program, error))
        throw cString<std::string>("Invalid vertex shader (" + m_name + "): " + error);
    create();
}

void cShader::create()
{
    Platform::gpu::iDevice* device = getResourceDevice();
    if (device == nullptr)
        return;
    const Platform::gpu::Result r = device->createVertexShader(declaration(), m_code.data(), m_handle, 0);
    if (Platform::gpu::failed(r)) {
        // Zeroing the handle keeps unload from deleting a handle that was never created.
        m_handle = 0;
        trace("(EE) Vertex shader %s not created: %s", m_name.c_str(), Platform::gpu::resultName(r));
    }
}

void cShader::unload()
{
    Platform::gpu::iDevice* device = getResourceDevice();
    if (device != nullptr && m_handle != 0)
        device->deleteVertexShader(m_handle);
    m_handle = 0;
}

void cShader::reload()
{
    // A handle still held would leak: re-creation replaces it.
    unload();
    create();
}

} // namespace Engine
