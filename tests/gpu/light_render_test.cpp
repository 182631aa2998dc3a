// Lit meshes through the GL device: each light record's range, attenuation and
// spot cone, per vertex, compared with the lighting model's own formulas.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gpu.h"

using namespace Platform::gpu;

namespace {

constexpr std::uint32_t kSide = 64;
// Vertices every few pixels: each pixel at a vertex shows that vertex's lighting.
constexpr int kStep = 4;
constexpr int kCells = static_cast<int>(kSide) / kStep;

struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    std::uint32_t color;
    float u, v;
};

struct Rgb {
    double r, g, b;
};

Matrix translation(float x, float y, float z)
{
    Matrix m = Matrix::identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

Matrix product(const Matrix& a, const Matrix& b)
{
    Matrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

/**
 * Where the mesh and the camera stand. Every placement shows the mesh's
 * world positions (x, y, 0) at pixel (x, y): the projection undoes the view.
 */
struct Placement {
    const char* name;
    Matrix world, view, viewInverse;
    float offset[3]; ///< world position minus the vertices' own
};

const Placement kPlacements[] = {
    {"identity", Matrix::identity(), Matrix::identity(), Matrix::identity(), {0, 0, 0}},
    // The view turned half a turn about x (y and z reversed) after a move: lights are given in world space.
    {"moved and turned", translation(3, -2, 5),
     {{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {-20, -7, -40, 1}}},
     {{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {20, -7, -40, 1}}},
     {3, -2, 5}},
};

/** The lighting model for a vertex at world (x, y, 0) facing (0, 0, -1), where the lights stand, without specular. */
Rgb lit(const std::vector<Light>& lights, const Material& m, const ColorValue& diffuseMaterial, const ColorValue& scene, double x, double y)
{
    Rgb ambient{scene.r, scene.g, scene.b}, diffuse{0, 0, 0};
    for (const Light& l : lights) {
        double toLight[3];
        double strength = 1.0;
        const double dl = std::sqrt(double{l.direction.x} * l.direction.x + double{l.direction.y} * l.direction.y +
                                    double{l.direction.z} * l.direction.z);
        const double dir[3] = {l.direction.x / dl, l.direction.y / dl, l.direction.z / dl};
        if (l.type == LightType::Directional) {
            for (int c = 0; c < 3; ++c)
                toLight[c] = -dir[c];
        } else {
            const double offset[3] = {l.position.x - x, l.position.y - y, l.position.z - 0.0};
            const double d = std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2]);
            if (d > l.range)
                continue;
            for (int c = 0; c < 3; ++c)
                toLight[c] = offset[c] / d;
            strength = 1.0 / (l.attenuation0 + l.attenuation1 * d + l.attenuation2 * d * d);
            if (l.type == LightType::Spot) {
                const double rho = -(toLight[0] * dir[0] + toLight[1] * dir[1] + toLight[2] * dir[2]);
                const double inner = std::cos(l.theta / 2.0), outer = std::cos(l.phi / 2.0);
                if (rho <= outer)
                    continue;
                if (rho <= inner)
                    strength *= std::pow((rho - outer) / (inner - outer), l.falloff);
            }
        }
        const double facing = std::max(0.0, -toLight[2]);
        ambient = {ambient.r + l.ambient.r * strength, ambient.g + l.ambient.g * strength, ambient.b + l.ambient.b * strength};
        diffuse = {diffuse.r + l.diffuse.r * facing * strength, diffuse.g + l.diffuse.g * facing * strength,
                   diffuse.b + l.diffuse.b * facing * strength};
    }
    auto channel = [](double emissive, double ambientMaterial, double ambientLight, double diffuseMaterial, double diffuseLight) {
        return std::clamp(emissive + ambientMaterial * ambientLight + diffuseMaterial * diffuseLight, 0.0, 1.0);
    };
    return {channel(m.emissive.r, m.ambient.r, ambient.r, diffuseMaterial.r, diffuse.r),
            channel(m.emissive.g, m.ambient.g, ambient.g, diffuseMaterial.g, diffuse.g),
            channel(m.emissive.b, m.ambient.b, ambient.b, diffuseMaterial.b, diffuse.b)};
}

Light pointLight(float x, float y, float z, float range)
{
    Light l{};
    l.type = LightType::Point;
    l.diffuse = {0.9f, 0.7f, 0.5f, 1.0f};
    l.specular = {1.0f, 1.0f, 1.0f, 1.0f}; // Direct3D's default state draws no specular highlight
    l.ambient = {0.10f, 0.15f, 0.05f, 1.0f};
    l.position = {x, y, z};
    l.direction = {0, 0, 1};
    l.range = range;
    l.attenuation0 = 1.0f;
    return l;
}

class GpuLighting : public ::testing::Test {
protected:
    void SetUp() override
    {
        device = createOffscreenDevice(kSide, kSide);
        // The mesh states of the callers: lit, both faces drawn.
        device->setRenderState(RenderState::Lighting, 1);
        device->setRenderState(RenderState::CullMode, value(Cull::None));
        device->setRenderState(RenderState::ZEnable, 0);
        device->setRenderState(RenderState::ZWriteEnable, 0);
        device->setRenderState(RenderState::Ambient, 0xFF102030);
        material.diffuse = {1.0f, 0.8f, 0.6f, 1.0f};
        material.ambient = {0.5f, 0.6f, 0.7f, 1.0f};
        material.specular = {1.0f, 1.0f, 1.0f, 1.0f};
        material.emissive = {0.04f, 0.0f, 0.08f, 1.0f};
        material.power = 7.0f;
        ASSERT_EQ(device->setMaterial(material), Result::Ok);
    }

    /** Sets the lights at indices 0, 1 ..., enabling those marked and disabling the rest. */
    void setLights(const std::vector<Light>& lights, const std::vector<bool>& enabled)
    {
        for (std::uint32_t i = 0; i < kLightCount; ++i) {
            if (i < lights.size()) {
                ASSERT_EQ(device->setLight(i, lights[i]), Result::Ok);
            }
            ASSERT_EQ(device->lightEnable(i, i < lights.size() && enabled[i]), Result::Ok);
        }
    }

    /** A grid over the whole target at world z 0, facing the camera, drawn lit under the placement. */
    void drawGrid(const Placement& p, std::uint32_t fvf, std::uint32_t color = 0xFFFFFFFF)
    {
        device->clear(0, nullptr, ClearTarget, 0xFF000000, 0.0f, 0);
        device->setTransform(Transform::World, p.world);
        device->setTransform(Transform::View, p.view);
        device->setTransform(Transform::Projection, product(p.viewInverse, Matrix::orthoOffCenter(0, kSide, kSide, 0, -8000, 8000)));
        std::vector<LitVertex> vertices;
        for (int gy = 0; gy <= kCells; ++gy)
            for (int gx = 0; gx <= kCells; ++gx) {
                const float x = static_cast<float>(gx * kStep), y = static_cast<float>(gy * kStep);
                vertices.push_back({x - p.offset[0], y - p.offset[1], -p.offset[2], 0, 0, -1, color, (x + 2) / kSide, y / kSide});
            }
        std::vector<std::uint16_t> indices;
        for (int gy = 0; gy < kCells; ++gy)
            for (int gx = 0; gx < kCells; ++gx) {
                const auto a = static_cast<std::uint16_t>(gy * (kCells + 1) + gx);
                const auto b = static_cast<std::uint16_t>(a + kCells + 1);
                for (std::uint16_t i : {a, static_cast<std::uint16_t>(a + 1), b, static_cast<std::uint16_t>(a + 1), b,
                                        static_cast<std::uint16_t>(b + 1)})
                    indices.push_back(i);
            }
        // The vertex format names only what the draw gives; the rest of each vertex is skipped.
        std::vector<std::uint8_t> packed;
        const std::uint32_t stride = fvfStride(fvf);
        for (const LitVertex& v : vertices) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(&v);
            packed.insert(packed.end(), bytes, bytes + 24);
            if (fvf & FvfDiffuse)
                packed.insert(packed.end(), bytes + 24, bytes + 28);
            if (fvf & FvfTex1)
                packed.insert(packed.end(), bytes + 28, bytes + 36);
        }
        ASSERT_EQ(device->setVertexShader(fvf), Result::Ok);
        ASSERT_EQ(device->drawIndexedPrimitiveUP(Primitive::TriangleList, 0, static_cast<std::uint32_t>(vertices.size()),
                                                 static_cast<std::uint32_t>(indices.size() / 3), indices.data(), IndexFormat::Index16,
                                                 packed.data(), stride),
                  Result::Ok);
    }

    /**
     * Every pixel at an inner vertex against the expected colour there (8-bit
     * rounding allowed); the first few misses, or an empty text.
     */
    template <class Expected>
    std::string misses(Expected&& expected)
    {
        std::vector<std::uint32_t> pixels(kSide * kSide);
        EXPECT_EQ(device->readBackBuffer(pixels.data(), kSide, kSide), Result::Ok);
        std::ostringstream out;
        int count = 0;
        for (int gy = 1; gy < kCells; ++gy)
            for (int gx = 1; gx < kCells; ++gx) {
                const int x = gx * kStep, y = gy * kStep;
                const Rgb want = expected(x, y);
                const std::uint32_t got = pixels[static_cast<std::size_t>(y) * kSide + x];
                const int wanted[3] = {static_cast<int>(std::lround(want.r * 255)), static_cast<int>(std::lround(want.g * 255)),
                                       static_cast<int>(std::lround(want.b * 255))};
                const int have[3] = {static_cast<int>((got >> 16) & 0xFF), static_cast<int>((got >> 8) & 0xFF), static_cast<int>(got & 0xFF)};
                bool near = true;
                for (int c = 0; c < 3; ++c)
                    near = near && std::abs(wanted[c] - have[c]) <= 2;
                if (!near && count++ < 4)
                    out << "(" << x << "," << y << ") got " << have[0] << "," << have[1] << "," << have[2] << " want " << wanted[0]
                        << "," << wanted[1] << "," << wanted[2] << "; ";
            }
        if (count > 4)
            out << count << " pixels in all";
        return out.str();
    }

    ColorValue scene() const { return {0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1.0f}; }

    std::unique_ptr<iDevice> device;
    Material material{};

    /** The light alone, enabled, lights the mesh of normals only as its record says, in every placement. */
    void expectLitByOne(const Light& l)
    {
        setLights({l}, {true});
        for (const Placement& p : kPlacements) {
            drawGrid(p, FvfXyz | FvfNormal);
            const std::string wrong = misses([&](int x, int y) { return lit({l}, material, material.diffuse, scene(), x, y); });
            EXPECT_EQ(wrong, "") << p.name;
        }
    }
};

// A point light over the left of the mesh reaches 30 units: the right of the
// mesh lies beyond its range and keeps only the scene's ambient and the
// emissive colour; within it the light weakens with 1/(a0 + a1 d + a2 d^2).
TEST_F(GpuLighting, PointLightAttenuatesAndStopsAtItsRange)
{
    Light l = pointLight(16, 32, -8, 30);
    l.attenuation0 = 1.0f;
    l.attenuation1 = 0.02f;
    l.attenuation2 = 0.0005f;
    expectLitByOne(l);
}

// A spot light straight down on the middle of the mesh: its inner cone
// (theta) meets the mesh 8 units from the middle and its outer cone (phi) 24
// units from it. Full strength inside theta, ((rho - cos(phi/2)) /
// (cos(theta/2) - cos(phi/2)))^falloff between them, and nothing beyond phi.
TEST_F(GpuLighting, SpotLightIsFullInsideThetaFallsOffToPhiAndDarkBeyond)
{
    Light l = pointLight(32, 32, -16, 100);
    l.type = LightType::Spot;
    l.direction = {0, 0, 1};
    l.theta = 2.0f * std::atan(8.0f / 16.0f);
    l.phi = 2.0f * std::atan(24.0f / 16.0f);
    l.falloff = 2.0f;
    l.attenuation0 = 0.8f;
    l.attenuation1 = 0.005f;
    expectLitByOne(l);
}

// The lights enabled add up whatever their indices; a light set but not
// enabled adds nothing. A directional light ignores range and attenuation.
// The vertices' colour takes the diffuse material's place, and the texture
// stages still apply to the lit colour.
TEST_F(GpuLighting, EnabledLightsAddUpWithVertexColourAndTexture)
{
    Light directional = pointLight(0, 0, 0, 0);
    directional.type = LightType::Directional;
    directional.direction = {0.6f, 0.0f, 0.8f};
    directional.diffuse = {0.5f, 0.4f, 0.3f, 1.0f};
    directional.attenuation0 = 0.25f;
    Light off = pointLight(32, 32, -4, 1000);
    off.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    const Light near = pointLight(48, 16, -10, 20);
    setLights({directional, off, near}, {true, false, true});
    // Two texels: the left of the mesh (u below 0.5, x below 30) shows the first.
    std::unique_ptr<iTexture> texture;
    ASSERT_EQ(device->createTexture(2, 1, 1, 0, Format::A8R8G8B8, Pool::Managed, texture), Result::Ok);
    const std::uint32_t texels[2] = {0xFFFFC080, 0xFF80FFFF};
    ASSERT_EQ(texture->loadFromMemory(texels, 8), Result::Ok);
    device->setTexture(0, texture.get());
    device->setTextureStageState(0, StageState::MagFilter, value(Filter::Point));
    device->setTextureStageState(0, StageState::MinFilter, value(Filter::Point));
    const ColorValue vertex{0x80 / 255.0f, 0xFF / 255.0f, 0x40 / 255.0f, 1.0f};
    for (const Placement& p : kPlacements) {
        drawGrid(p, FvfXyz | FvfNormal | FvfDiffuse | FvfTex1, 0xFF80FF40);
        const std::string wrong = misses([&](int x, int y) {
            const Rgb c = lit({directional, near}, material, vertex, scene(), x, y);
            const std::uint32_t t = texels[x < 30 ? 0 : 1];
            return Rgb{c.r * ((t >> 16) & 0xFF) / 255.0, c.g * ((t >> 8) & 0xFF) / 255.0, c.b * (t & 0xFF) / 255.0};
        });
        EXPECT_EQ(wrong, "") << p.name;
    }
}

} // namespace
