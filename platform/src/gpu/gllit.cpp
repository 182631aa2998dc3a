// Lit vertices on the GL device: the device's lighting model, per vertex, in a
// small vertex program. The fixed pipeline's lights have no range and shape a
// spot light's cone otherwise; the fragment stage stays the fixed one, so the
// texture stages apply to lit draws as to any other. Unlit draws never use it.

#include <algorithm>
#include <cmath>
#include <string>

#include "gldevice.h"

namespace Platform::gpu {

namespace {

// Lights are handed over in view space, enabled ones only, in index order.
// A light's position has w 0 for a directional light; its cone w is 1 for a
// spot light. The vertex colour is the diffuse material (the draw sets it to
// the material's when the vertices carry none).
constexpr const char* kLitSource = R"(
uniform int lightCount;
uniform vec4 lightPosition[LIGHTS];
uniform vec4 lightDirection[LIGHTS];   // unit length
uniform vec4 lightDiffuse[LIGHTS];
uniform vec4 lightAmbient[LIGHTS];
uniform vec4 lightAttenuation[LIGHTS]; // constant, linear, quadratic, range
uniform vec4 lightCone[LIGHTS];        // cos(theta / 2), cos(phi / 2), falloff
uniform vec4 sceneAmbient;
uniform vec4 materialAmbient;
uniform vec4 materialEmissive;
void main()
{
    gl_Position = ftransform(); // the same depths as the fixed pipeline's draws of the same vertices
    vec3 eye = (gl_ModelViewMatrix * gl_Vertex).xyz;
    vec3 normal = gl_NormalMatrix * gl_Normal;
    vec3 ambient = vec3(0.0);
    vec3 diffuse = vec3(0.0);
    for (int i = 0; i < lightCount; ++i) {
        vec3 toLight = -lightDirection[i].xyz;
        float strength = 1.0;
        if (lightPosition[i].w != 0.0) {
            vec3 offset = lightPosition[i].xyz - eye;
            float d = length(offset);
            vec4 a = lightAttenuation[i];
            if (d > a.w)
                continue;
            toLight = d > 0.0 ? offset / d : vec3(0.0);
            strength = 1.0 / (a.x + a.y * d + a.z * d * d);
            vec4 cone = lightCone[i];
            float rho = dot(-toLight, lightDirection[i].xyz);
            // Full inside the inner cone, nothing outside the outer one, and between them a falloff.
            if (cone.w != 0.0 && rho <= cone.x) {
                if (rho <= cone.y)
                    continue;
                strength *= pow((rho - cone.y) / (cone.x - cone.y), cone.z);
            }
        }
        ambient += lightAmbient[i].rgb * strength;
        diffuse += lightDiffuse[i].rgb * (max(dot(normal, toLight), 0.0) * strength);
    }
    vec3 colour = materialEmissive.rgb + materialAmbient.rgb * (sceneAmbient.rgb + ambient) + gl_Color.rgb * diffuse;
    gl_FrontColor = clamp(vec4(colour, gl_Color.a), 0.0, 1.0);
    gl_FrontSecondaryColor = vec4(0.0);
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_TexCoord[1] = gl_MultiTexCoord1;
}
)";

/** (x, y, z, w) times the row-vector matrix. */
void transformed(const Matrix& m, float x, float y, float z, float w, float* out)
{
    for (int c = 0; c < 3; ++c)
        out[c] = x * m.m[0][c] + y * m.m[1][c] + z * m.m[2][c] + w * m.m[3][c];
}

void put(const ColorValue& c, float* out)
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

} // namespace

bool cGlDevice::litProgramReady()
{
    if (m_litPending) {
        m_litPending = false;
        if (m_sprite.createShader != nullptr && m_sprite.uniform4fv != nullptr) {
            const std::string header = "#version 120\n#define LIGHTS " + std::to_string(kLightCount) + "\n";
            m_lit.program = linkProgram(header.c_str(), kLitSource, nullptr);
        }
        if (m_lit.program != 0) {
            auto where = [this](const char* name) { return m_sprite.getUniformLocation(m_lit.program, name); };
            m_lit.lightCount = where("lightCount");
            m_lit.position = where("lightPosition");
            m_lit.direction = where("lightDirection");
            m_lit.diffuse = where("lightDiffuse");
            m_lit.ambient = where("lightAmbient");
            m_lit.attenuation = where("lightAttenuation");
            m_lit.cone = where("lightCone");
            m_lit.sceneAmbient = where("sceneAmbient");
            m_lit.materialAmbient = where("materialAmbient");
            m_lit.materialEmissive = where("materialEmissive");
            m_litDirty = true;
        }
        BRAX_GL_CHECK("lighting program");
    }
    // A driver that rejects it lights with the fixed pipeline's approximation.
    return m_lit.program != 0;
}

void cGlDevice::useLitProgram()
{
    useProgram(m_lit.program);
    if (!m_litDirty)
        return;
    float position[kLightCount][4] = {}, direction[kLightCount][4] = {}, diffuse[kLightCount][4] = {}, ambient[kLightCount][4] = {};
    float attenuation[kLightCount][4] = {}, cone[kLightCount][4] = {};
    const Matrix& view = transform(Transform::View);
    GLint count = 0;
    for (std::uint32_t i = 0; i < kLightCount; ++i) {
        if (!lightEnabled(i))
            continue;
        const Light& l = light(i);
        const bool directional = l.type == LightType::Directional;
        transformed(view, l.position.x, l.position.y, l.position.z, 1.0f, position[count]);
        position[count][3] = directional ? 0.0f : 1.0f;
        float* d = direction[count];
        transformed(view, l.direction.x, l.direction.y, l.direction.z, 0.0f, d);
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (int c = 0; c < 3 && length > 0.0f; ++c)
            d[c] /= length;
        put(l.diffuse, diffuse[count]);
        put(l.ambient, ambient[count]);
        // No attenuation at all would divide by zero: such a light keeps its full strength, as on the fixed pipeline.
        const bool none = l.attenuation0 == 0.0f && l.attenuation1 == 0.0f && l.attenuation2 == 0.0f;
        const float a[4] = {none ? 1.0f : l.attenuation0, l.attenuation1, l.attenuation2, l.range};
        std::copy(a, a + 4, attenuation[count]);
        const float c[4] = {std::cos(l.theta * 0.5f), std::cos(l.phi * 0.5f), l.falloff, l.type == LightType::Spot ? 1.0f : 0.0f};
        std::copy(c, c + 4, cone[count]);
        ++count;
    }
    const GlSpriteFunctions& f = m_sprite;
    f.uniform1i(m_lit.lightCount, count);
    f.uniform4fv(m_lit.position, count, position[0]);
    f.uniform4fv(m_lit.direction, count, direction[0]);
    f.uniform4fv(m_lit.diffuse, count, diffuse[0]);
    f.uniform4fv(m_lit.ambient, count, ambient[0]);
    f.uniform4fv(m_lit.attenuation, count, attenuation[0]);
    f.uniform4fv(m_lit.cone, count, cone[0]);
    const std::uint32_t argb = renderState(RenderState::Ambient);
    const float scene[4] = {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
    f.uniform4fv(m_lit.sceneAmbient, 1, scene);
    f.uniform4fv(m_lit.materialAmbient, 1, &material().ambient.r);
    f.uniform4fv(m_lit.materialEmissive, 1, &material().emissive.r);
    m_litDirty = false;
    BRAX_GL_CHECK("lighting uniforms");
}

void cGlDevice::deleteLitProgram()
{
    if (m_lit.program == 0)
        return;
    useProgram(0);
    m_sprite.deleteProgram(m_lit.program);
    m_lit = LitProgram{};
}

} // namespace Platform::gpu
