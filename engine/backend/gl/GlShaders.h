/*
 * Supplies the GLSL sources that paint meshes, sky, particles and the canvas, then finish the
 * picture. The screen-wide passes share one vertex shader: downsample, blur and composite read its
 * vUv, while the sky goes by gl_FragCoord. Colour can flow from the scene through the half-size
 * copy and the blur to the composite, which mixes the results back over the sharp scene. Each text
 * starts with #version right after the opening bracket, since GLSL ES accepts nothing before it.
 * Attribute locations are fixed in the text, so vertex arrays must follow the same numbering.
 */
#pragma once
// The renderer's shaders (GLSL ES 3.00).

namespace GlShaders {

// Lighting is done in world space, so the world position goes on to the fragment shader. Normals
// have their own matrix because an unevenly scaled model matrix would tilt them off their faces.
inline constexpr const char* MESH_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

inline constexpr const char* MESH_FS = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform float uUseVertexColor;
uniform vec3 uEmission;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform mat4 uShadowVP;
uniform sampler2DShadow uShadowMap;
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uPointDir[4];
uniform float uPointCos[4];
out vec4 fragColor;

float SunShadow(vec3 n) {
    vec4 p = uShadowVP * vec4(vWorld + n * 0.05, 1.0);
    vec3 s = p.xyz / p.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float sum = 0.0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            sum += texture(uShadowMap, vec3(s.xy + vec2(float(i), float(j)) * texel * 1.25, s.z - 0.0012));
    return sum / 9.0;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    if (dot(n, toEye) < 0.0) n = -n;   // both sides of a face read as its front
    vec4 base = uColor * mix(vec4(1.0), vColor, uUseVertexColor);
    float ndl = dot(n, -uSunDir);
    float diffuse = clamp(ndl * 0.75 + 0.25, 0.0, 1.0);   // wrapped: soft terminator
    float shadow = uShadowOn > 0.5 ? SunShadow(n) : 1.0;
    vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    vec3 light = ambient + uSunColor * diffuse * mix(1.0 - uShadowStrength, 1.0, shadow);
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPos[i] - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
        fall *= fall;
        float cone = uPointCos[i] < -0.5 ? 1.0 : smoothstep(uPointCos[i], mix(uPointCos[i], 1.0, 0.3), dot(-l, uPointDir[i]));
        light += uPointColor[i] * fall * cone * clamp(dot(n, l) * 0.7 + 0.3, 0.0, 1.0);
    }
    vec3 c = base.rgb * light + uEmission;
    // A soft shoulder instead of a hard clip keeps sunlit pastels from washing out.
    vec3 over = max(c - 0.8, 0.0);
    c = min(c, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    fragColor = vec4(c, base.a);
}
)";

// Position sits at location 0 as in MESH_VS, so a mesh's vertex array can serve both programs.
inline constexpr const char* DEPTH_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

// Depth comes from gl_Position by itself; the constant colour says nothing about the item.
inline constexpr const char* DEPTH_FS = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A triangle covering the picture, from the vertex number alone.
inline constexpr const char* FULLSCREEN_VS = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* SKY_FS = R"(#version 300 es
precision highp float;
uniform vec4 uTop;
uniform vec4 uBottom;
uniform float uTopAt;
uniform float uBottomAt;
uniform float uHeight;
uniform float uRowsFromTop;
out vec4 fragColor;
void main() {
    float y = gl_FragCoord.y / uHeight;
    float s = uRowsFromTop > 0.5 ? y : 1.0 - y;
    float span = uBottomAt - uTopAt;
    float t = abs(span) < 1e-5 ? step(uTopAt, s) : clamp((s - uTopAt) / span, 0.0, 1.0);
    fragColor = vec4(mix(uTop.rgb, uBottom.rgb, t), 1.0);
}
)";

// Corners arrive already in world space, so there is no model matrix. The look travels as a float;
// adding 0.5 before the cut to int rounds it, and flat keeps it from being blended across the
// triangle.
inline constexpr const char* PARTICLE_VS = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aLook;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
flat out int vLook;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLook = int(aLook + 0.5);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// vUv is measured from the particle's centre, and each look has faded to 0 by r = 1, so the quad's
// corners don't show. The max(0.0, ...) keeps pow from a negative base, which GLSL leaves
// undefined. Colour and alpha are scaled together, as premultiplied blending expects.
inline constexpr const char* PARTICLE_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
flat in int vLook;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a;
    if (vLook == 1) {            // star: a bright core with four rays
        vec2 q = abs(vUv);
        float rays = max(1.0 - smoothstep(0.0, 0.16, q.x * (0.4 + q.y)), 1.0 - smoothstep(0.0, 0.16, q.y * (0.4 + q.x)));
        a = max(rays * (1.0 - r), 1.0 - smoothstep(0.0, 0.35, r));
    } else if (vLook == 2) {     // spark: a small hot dot
        a = pow(max(0.0, 1.0 - r), 3.0);
    } else if (vLook == 3) {     // puff: a soft round cloud with a firmer edge
        a = 1.0 - smoothstep(0.55, 1.0, r);
    } else {                     // soft glow
        a = pow(max(0.0, 1.0 - r), 1.6);
    }
    fragColor = vColor * a;
}
)";

// Positions are pixels from the top left, y down, while clip space has y up, hence the flip: on a
// 720x1280 screen (360, 1280) lands at (0, -1), the middle of the bottom edge.
inline constexpr const char* UI_VS = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The texture is read for plain shapes too; a white one leaves their vertex colour as it is.
inline constexpr const char* UI_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// Half-size copy; with uThreshold > 0 only what is brighter than it (the bloom's source).
inline constexpr const char* DOWNSAMPLE_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
uniform float uKnee;
out vec4 fragColor;
void main() {
    vec3 c = 0.25 * (texture(uSource, vUv + uTexel * vec2(-0.5, -0.5)).rgb + texture(uSource, vUv + uTexel * vec2(0.5, -0.5)).rgb +
                     texture(uSource, vUv + uTexel * vec2(-0.5, 0.5)).rgb + texture(uSource, vUv + uTexel * vec2(0.5, 0.5)).rgb);
    if (uThreshold > 0.0) {
        float b = max(c.r, max(c.g, c.b));
        float soft = clamp(b - uThreshold + uKnee, 0.0, 2.0 * uKnee);
        soft = soft * soft / (4.0 * uKnee + 1e-4);
        c *= max(soft, b - uThreshold) / max(b, 1e-4);
    }
    fragColor = vec4(c, 1.0);
}
)";

// Blurs along uStep only, so a round blur takes one run across and one down. The offsets fall
// between texels: with linear filtering each outer fetch blends two, and five fetches cover nine
// texels. The weights add up to 1, so brightness is kept.
inline constexpr const char* BLUR_FS = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.227027;
    c += (texture(uSource, vUv + uStep * 1.3846).rgb + texture(uSource, vUv - uStep * 1.3846).rgb) * 0.316216;
    c += (texture(uSource, vUv + uStep * 3.2308).rgb + texture(uSource, vUv - uStep * 3.2308).rgb) * 0.070270;
    fragColor = vec4(c, 1.0);
}
)";

// Turns stored depth back into distance for a perspective camera: z = -1 gives uNear and z = 1
// gives uFar. With focus 10 and range 2, distances 8 to 12 stay sharp, and 16 gives (6 - 2) / (6 +
// 2) = 0.5 of uMaxBlur. Bloom is added after the blur mix, so the glow also lies over blurred
// parts.
inline constexpr const char* COMPOSITE_FS = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform sampler2D uBlurred;
uniform sampler2D uBloom;
uniform float uBloomOn;
uniform float uBloomIntensity;
uniform float uDofOn;
uniform float uFocus;
uniform float uFocusRange;
uniform float uMaxBlur;
uniform float uNear;
uniform float uFar;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUv).rgb;
    if (uDofOn > 0.5) {
        float z = texture(uDepth, vUv).r * 2.0 - 1.0;
        float d = 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
        float coc = clamp((abs(d - uFocus) - uFocusRange) / (uFocus * 0.6 + uFocusRange), 0.0, 1.0) * uMaxBlur;
        c = mix(c, texture(uBlurred, vUv).rgb, smoothstep(0.0, 1.0, coc));
    }
    if (uBloomOn > 0.5) c += texture(uBloom, vUv).rgb * uBloomIntensity;
    fragColor = vec4(c, 1.0);
}
)";

}   // namespace GlShaders
