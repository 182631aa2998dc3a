/*
 * Tests the vs.1.x path from text to device. vsasm::assemble turns source into tokens,
 * vs::translate turns tokens into program text that is checked line by line, and Engine::cShader
 * builds a device program from token bytes and keeps those bytes to rebuild it. assembled,
 * translated and translationError wrap the assembler and translator so each case can list its
 * source and the expected output or error text. The Shaders fixture registers a 64 by 64 recording
 * device as the resource device for the cShader tests and unregisters it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/memfiles.h"
#include "platform/gpu_recording.h"
#include "platform/gpu_shader.h"
#include "resource/resourcedevice.h"
#include "resource/resourcemanager.h"
#include "resource/shader.h"
#include "vsasm/vsasm.h"

namespace gpu = Platform::gpu;
namespace vs = Platform::gpu::vs;

namespace {

// Failures are reported through EXPECT and the tokens are returned anyway, empty when assembly
// failed.
std::vector<uint32_t> assembled(const std::string& text)
{
    std::vector<uint32_t> tokens;
    std::string error;
    EXPECT_TRUE(vsasm::assemble(text, tokens, error)) << error;
    return tokens;
}

// Prepends the version statement so cases give only instructions.
std::string translated(const std::string& body)
{
    const std::vector<uint32_t> tokens = assembled("vs.1.1\n" + body);
    std::string program, error;
    EXPECT_TRUE(vs::translate(tokens.data(), tokens.size(), program, error)) << error;
    return program;
}

// Returns the literal translated on success, so one string comparison covers both outcomes.
std::string translationError(const std::vector<uint32_t>& tokens)
{
    std::string program, error;
    if (vs::translate(tokens.data(), tokens.size(), program, error))
        return "translated";
    return error;
}

// Used for token edits below: token 0 is the version, token 1 the m4x4 opcode, token 2 its
// destination and token 3 its first source. Text after ; is a comment to the assembler.
constexpr const char* kTransform = "vs.1.1\n"
                                   "m4x4 oPos, v0, c0   ; position through the view-projection\n"
                                   "mov oD0, v5\n"
                                   "mov oT0.xy, v7\n";

} // namespace

TEST(VertexShaderTranslation, InstructionsAndRegisters)
{
    struct Case {
        const char* source;
        std::vector<const char*> lines;
    };
    // Expected lines only need to appear, in any order. m4x4 on c4 expands to one DP4 per row
    // c4..c7 into t0; a full xyzw swizzle is dropped and a one-letter one is spread to four; log
    // takes the absolute value first; a relative offset of 3 stays on c while 70 reads ch with
    // offset 6; nop adds no line.
    const Case cases[] = {
        {"m4x4 oPos, v0, c4",
         {"DP4 t0.x, vertex.attrib[0], c[4];", "DP4 t0.w, vertex.attrib[0], c[7];", "MOV opos, t0;",
          "MAD result.position, opos, fixScale, t0;"}},
        {"m3x2 r1.xy, v3, c10", {"DP3 t0.x, vertex.attrib[3], c[10];", "DP3 t0.y, vertex.attrib[3], c[11];", "MOV r1.xy, t0;"}},
        {"mov oD1, v5", {"MOV result.color.secondary, vertex.attrib[5];"}},
        {"mov oT7.xy, -v7.yxxx", {"MOV result.texcoord[7].xy, -vertex.attrib[7].yxxx;"}},
        {"mad r0.xzw, v0.w, c1.xyzw, r11", {"MAD r0.xzw, vertex.attrib[0].wwww, c[1], r11;"}},
        {"rcp r1, r0.y", {"RCP r1, r0.y;"}},
        {"rsq r1.x, c95.z", {"RSQ r1.x, c[95].z;"}},
        {"log r2, -r3.z", {"ABS t1, -r3;", "LG2 r2, t1.z;"}},
        {"expp r2, r3.x\nlogp r2, r3.y\nexp r4.w, r0.w", {"EXP r2, r3.x;", "LOG r2, r3.y;", "EX2 r4.w, r0.w;"}},
        {"mov a0.x, r0.y\nmov r1, c[a0.x + 3]\nmov r2, c[a0.x + 70]", {"ARL a0.x, r0.y;", "MOV r1, c[a0.x + 3];", "MOV r2, ch[a0.x + 6];"}},
        {"lit r0, r1\ndst r2, r0, r1\nfrc r3, r2\nslt r4, r0, r1\nsge r5, r0, r1\nmin r6, r0, r1\nmax r7, r0, r1",
         {"LIT r0, r1;", "DST r2, r0, r1;", "FRC r3, r2;", "SLT r4, r0, r1;", "SGE r5, r0, r1;", "MIN r6, r0, r1;", "MAX r7, r0, r1;"}},
        {"add r0, r1, r2\nsub r0, r1, r2\nmul r0, r1, r2\ndp3 r0, r1, r2\ndp4 r0, r1, r2\nnop",
         {"ADD r0, r1, r2;", "SUB r0, r1, r2;", "MUL r0, r1, r2;", "DP3 r0, r1, r2;", "DP4 r0, r1, r2;"}},
        {"mov oFog, v1.x\nmov oPts, c0.y", {"MOV result.fogcoord.x, vertex.attrib[1].xxxx;", "MOV result.pointsize.x, c[0].yyyy;"}},
    };
    for (const Case& c : cases) {
        const std::string program = translated(c.source);
        for (const char* line : c.lines)
            EXPECT_NE(program.find(line), std::string::npos) << c.source << "\nmissing: " << line << "\nin:\n" << program;
    }
}

TEST(VertexShaderTranslation, UnsupportedTokensAreNamed)
{
    // The unmodified stream translates, and its measured length is its whole size, end token
    // included.
    std::vector<uint32_t> good = assembled(kTransform);
    EXPECT_EQ(translationError(good), "translated");
    EXPECT_EQ(vs::tokenStreamLength(good.data(), good.size()), good.size());

    std::vector<uint32_t> t = good;
    t[1] = 66; // a pixel-shader texture instruction
    // The error names the token in hex and gives its index.
    EXPECT_EQ(translationError(t), "unsupported vertex shader instruction token 0x00000042 at token 1");
    t = good;
    t[0] = 0xFFFF0101; // a pixel shader
    EXPECT_EQ(translationError(t), "unsupported vertex shader version token 0xFFFF0101");
    t = good;
    // Without the end token the length is 0, marking no complete stream.
    t.pop_back();
    EXPECT_EQ(translationError(t), "vertex shader has no end token");
    EXPECT_EQ(vs::tokenStreamLength(t.data(), t.size()), 0u);
    t = good;
    // Cutting after token 3 leaves m4x4 with its destination and one source before the end token.
    t.resize(4); // an instruction cut short
    t.push_back(vs::kEndToken);
    EXPECT_NE(translationError(t).find("missing parameter token"), std::string::npos);
    t = good;
    t[2] |= 0x00100000; // saturate on the destination
    EXPECT_NE(translationError(t).find("unsupported destination modifier"), std::string::npos);
    t = good;
    t[3] |= 0x03000000; // a source modifier vertex shaders do not have
    EXPECT_NE(translationError(t).find("unsupported source modifier"), std::string::npos);

    // r11, c95 and oT7 translate in the cases above, and one past each is refused, as are writes
    // to inputs, reads of outputs and writes to a0 by anything but mov.
    const std::vector<std::pair<const char*, const char*>> registers = {
        {"mov r12, v0", "temporary register r12 out of range"},
        {"mov r0, v16", "input register v16 out of range"},
        {"mov r0, c96", "constant register c96 out of range"},
        {"mov oT8, v0", "texture output oT8 out of range"},
        {"mov oD2, v0", "colour output oD2 out of range"},
        {"mov v0, r0", "cannot be written"},
        {"mov r0, oPos", "cannot be read"},
        {"add a0.x, r0, r1", "only mov may write a0"},
    };
    for (const auto& [source, message] : registers) {
        const std::vector<uint32_t> tokens = assembled(std::string("vs.1.1\n") + source);
        EXPECT_NE(translationError(tokens).find(message), std::string::npos) << source << ": " << translationError(tokens);
    }

    // A comment is skipped, even when it holds an end token.
    t = {vs::versionToken(1, 1), vs::commentToken(2), vs::kEndToken, 0x12345678, vs::kEndToken};
    EXPECT_EQ(vs::tokenStreamLength(t.data(), t.size()), 5u);
    EXPECT_EQ(translationError(t), "translated");
}

TEST(VertexShaderAssembler, Errors)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"mov r0, v0", "line 1: the first statement must be vs.1.0 or vs.1.1"},
        {"vs.1.1\n\nfoo r0, v0", "line 3: unknown instruction \"foo\""},
        {"vs.1.1\nmov r0", "line 2: mov takes 2 operands"},
        {"vs.1.1\nmov q0, v0", "line 2: unknown register \"q0\""},
        {"vs.1.1\nmov r0.yx, v0", "line 2: bad write mask \"r0.yx\""},
        {"vs.1.1\nmov r0, v0.xyzwx", "line 2: bad swizzle \"v0.xyzwx\""},
        {"", "line 0: no vs.1.0 or vs.1.1 statement"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<uint32_t> tokens;
        std::string error;
        EXPECT_FALSE(vsasm::assemble(text, tokens, error)) << text;
        EXPECT_EQ(error, message);
        // A failed assembly leaves no tokens behind.
        EXPECT_TRUE(tokens.empty());
    }
}

class Shaders : public ::testing::Test {
protected:
    std::unique_ptr<gpu::iRecordingDevice> m_device = gpu::createRecordingDevice(64, 64);
    void SetUp() override { Engine::setResourceDevice(m_device.get()); }
    void TearDown() override { Engine::setResourceDevice(nullptr); }
};

TEST_F(Shaders, HandleFollowsUnloadAndReloadWithoutTheFile)
{
    // Raw file manager, deleted only after the manager's block ends, so the manager never outlives
    // it.
    test::cMemFileManager* files = new test::cMemFileManager();
    {
        Engine::cResourceManager manager;
        // registerModelKinds supplies the shader kind. The file is stored lower-case, and
        // getShader finds it from a mixed-case name.
        Engine::registerModelKinds(manager);
        const std::vector<uint8_t> bytes = vsasm::toBytes(assembled(kTransform));
        files->add("shaders/sprite.vsh", std::string(bytes.begin(), bytes.end()));
        Engine::cShader* shader = manager.getShader("Shaders/Sprite.vsh");
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(shader->getType(), Engine::kResourceShader);
        const uint32_t first = shader->getHandle();
        // The first handle has its lowest bit set, and the device accepts it.
        EXPECT_EQ(first & 1, 1u);
        EXPECT_EQ(m_device->setVertexShader(first), gpu::Result::Ok);
        const int opens = files->opens;
        // Unloading device resources zeroes the handle, and the device then refuses the old one; a
        // second unload keeps the handle at 0.
        manager.unloadDeviceResources();
        EXPECT_EQ(shader->getHandle(), 0u);
        shader->unload();
        EXPECT_EQ(shader->getHandle(), 0u);
        EXPECT_EQ(m_device->setVertexShader(first), gpu::Result::InvalidCall);
        // Reload makes a new handle the device accepts and opens no file, since the shader kept
        // its bytes.
        manager.reloadDeviceResources();
        EXPECT_NE(shader->getHandle(), 0u);
        EXPECT_EQ(m_device->setVertexShader(shader->getHandle()), gpu::Result::Ok);
        EXPECT_EQ(files->opens, opens);
    }
    delete files;
}

TEST_F(Shaders, BrokenFilesAreRefused)
{
    // The constructor reports a bad file by throwing a std::string; the lambda returns that
    // message, or accepted when nothing is thrown.
    auto refusal = [](const std::vector<uint8_t>& bytes) -> std::string {
        try {
            Engine::cShader shader("bad.vsh", bytes.data(), bytes.size());
        } catch (const std::string& message) {
            return message;
        }
        return "accepted";
    };
    std::vector<uint8_t> bytes = vsasm::toBytes(assembled(kTransform));
    EXPECT_EQ(refusal(bytes), "accepted");
    // Empty input, a stream missing its last 4-byte end token and a stream cut mid-token all give
    // the same message.
    EXPECT_EQ(refusal({}), "Invalid vertex shader (bad.vsh): no complete token stream");
    EXPECT_EQ(refusal(std::vector<uint8_t>(bytes.begin(), bytes.end() - 4)), "Invalid vertex shader (bad.vsh): no complete token stream");
    EXPECT_EQ(refusal(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)), "Invalid vertex shader (bad.vsh): no complete token stream");
    // Byte 4 is the low byte of token 1, the first instruction's opcode, as the reported token
    // 0x00000012 at token 1 shows.
    bytes[4] = 18; // lrp: not a vertex-shader instruction
    EXPECT_EQ(refusal(bytes), "Invalid vertex shader (bad.vsh): unsupported vertex shader instruction token 0x00000012 at token 1");
}
