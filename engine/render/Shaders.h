/*
 * Holds the GLSL stages for meshes, sprites, a light-space depth pass and the sky. The depth stage
 * projects by uLightViewProj, and the mesh fragment stage projects by the same name before
 * comparing with uShadowMap, so both must be given the same matrix. The fog curve is written out
 * in both the mesh and sprite stages, and the sky gradient in both the mesh and sky stages. A
 * change to one copy has to be made in the other, or surfaces stop blending into what lies behind
 * them.
 */
#pragma once
// Engine-internal: GLSL sources of the built-in looks (OpenGL 3.3 core).
namespace engine::gpu::shaders {

// The normal has its own matrix because uneven scale in aModel would tilt it off the surface.
// uUVTransform scales by xy, then shifts by zw: UV (0.5, 0.5) under (2, 2, 0.1, 0) becomes (1.1,
// 1.0). aRefPos is passed on untransformed, so the dissolve noise sampled from it does not slide
// when aModel moves the object.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aRefPos;
layout(location = 5) in mat4 aModel;      // per instance (locations 5 to 8)
layout(location = 9) in mat3 aNormalMat;  // per instance (locations 9 to 11)
uniform mat4 uViewProj;
uniform vec4 uUVTransform;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vRefPos;
void main() {
  vec4 w = aModel * vec4(aPos, 1.0);
  vWorldPos = w.xyz;
  vNormal = aNormalMat * aNormal;
  vUV = aUV * uUVTransform.xy + uUVTransform.zw;
  vColor = aColor;
  vRefPos = aRefPos;
  gl_Position = uViewProj * w;
}
)";

// Lights the surface by uMode, then applies fog or haze last so that it covers highlights and glow
// too. shadowAt shifts the point along its normal and lowers the compared depth to avoid
// self-shadowing; points outside the map count as lit. Ice uses wrapped light, so a surface at
// right angles to the light still gets half. With uDissolve 0.4 and uEdgeWidth 0.1, noise 0.35 is
// discarded, 0.45 shows the edge colour and 0.6 the lit surface. Haze without fog starts at
// distance 25 and is complete at 70.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vRefPos;
uniform int uMode;           // 0 unlit, 1 lit, 2 ice, 3 acid, 4 dissolve
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uLightDir;      // direction the light travels
uniform vec3 uLightColor;    // colour times intensity (black: no light)
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec4 uEmission;
uniform float uGloss;
uniform float uFresnelPower;
uniform float uDissolve;
uniform vec4 uEdgeColor;
uniform float uEdgeWidth;
uniform int uFogMode;        // 0 off, 1 linear, 2 exp, 3 exp2
uniform vec4 uFogColor;
uniform vec3 uFogParams;     // start, end, density
uniform int uShadows;        // 1: uShadowMap holds the directional light's depth
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowTexel;
uniform int uReceiveShadows;
uniform vec3 uSkyZenith;     // the sky the camera clears to, top and horizon
uniform vec3 uSkyHorizon;
uniform int uSky;            // 1: fog and haze blend into the sky behind the surface
uniform float uGrain;        // strength of the surface grain (grounds)
out vec4 fragColor;

vec3 skyColor(vec3 dir) {
  return mix(uSkyHorizon, uSkyZenith, smoothstep(0.0, 0.55, dir.y));
}
float shadowAt(vec3 wp, vec3 n) {
  if (uShadows == 0 || uReceiveShadows == 0) return 1.0;
  vec4 ls = uLightViewProj * vec4(wp + n * 0.03, 1.0);
  vec3 c = ls.xyz / ls.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float sum = 0.0;
  // 3x3 taps of the filtered comparison: a soft edge about four texels wide
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(c.xy + vec2(x, y) * uShadowTexel * 1.5, c.z - 0.002));
  return sum / 9.0;
}

float hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float valueNoise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i + vec3(0, 0, 0)), hash(i + vec3(1, 0, 0)), f.x),
                 mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                 mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
float fogFactor(float d) {
  if (uFogMode == 1) {
    float span = uFogParams.y - uFogParams.x;
    return abs(span) < 1e-6 ? (d < uFogParams.x ? 1.0 : 0.0) : clamp((uFogParams.y - d) / span, 0.0, 1.0);
  }
  if (uFogMode == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);
  if (uFogMode == 3) { float x = uFogParams.z * d; return clamp(exp(-x * x), 0.0, 1.0); }
  return 1.0;
}
void main() {
  vec4 base = uColor * texture(uMainTex, vUV) * vColor;
  vec3 n = normalize(vNormal);
  vec3 v = normalize(uCameraPos - vWorldPos);
  vec3 l = -normalize(uLightDir);
  float ndl = max(dot(n, l), 0.0);
  if (uGrain > 0.0) {
    float g = valueNoise(vWorldPos * 1.3) * 0.6 + valueNoise(vWorldPos * 9.0) * 0.4;
    base.rgb *= 1.0 + uGrain * (g - 0.5) * 2.0;
  }
  if (uMode != 0) ndl *= shadowAt(vWorldPos, n);
  vec3 rgb;
  if (uMode == 0) {
    rgb = base.rgb;
  } else if (uMode == 2) {
    float wrap = 0.5 + 0.5 * dot(n, l);
    vec3 h = normalize(l + v);
    float spec = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, clamp(uGloss, 0.0, 1.0)));
    float rim = pow(1.0 - max(dot(n, v), 0.0), max(uFresnelPower, 0.5));
    rgb = base.rgb * (uAmbient + uLightColor * wrap) + uLightColor * spec * 0.8 + vec3(0.85, 0.95, 1.0) * rim * 0.7;
  } else {
    rgb = base.rgb * (uAmbient + uLightColor * ndl);
    // a faint rim of sky light keeps silhouettes apart from a dark stage
    if (uSky == 1) rgb += uSkyHorizon * pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
    if (uMode == 3) rgb += uEmission.rgb;
    if (uMode == 4) {
      float noise = valueNoise(vRefPos * 6.0) * 0.75 + valueNoise(vRefPos * 17.0) * 0.25;
      if (noise < uDissolve) discard;
      if (uDissolve > 0.0 && noise < uDissolve + uEdgeWidth) rgb = uEdgeColor.rgb;
    }
  }
  float dist = length(uCameraPos - vWorldPos);
  if (uSky == 1) {
    // fog (or, without fog, a distant haze) fades into the sky seen behind the surface
    float keep = uFogMode != 0 ? fogFactor(dist) : clamp((70.0 - dist) / 45.0, 0.0, 1.0);
    rgb = mix(skyColor(-v), rgb, keep);
  } else if (uFogMode != 0) {
    rgb = mix(uFogColor.rgb, rgb, fogFactor(dist));
  }
  fragColor = vec4(rgb, base.a);
}
)";

// No model matrix is applied, so aPos must already be in world space; the fog distance is measured
// from that same position.
inline constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec2 vUV;
out vec4 vColor;
void main() {
  vWorldPos = aPos;
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Mode 1 takes only the red channel, as coverage for alpha. Mode 2 measures the distance from the
// centre of the UV square: alpha is full up to 0.375, 0.48 of full at 0.7 and zero at the rim.
// Nearly invisible pixels are discarded, so they write no depth either. fogFactor gives the share
// of surface colour kept: linear fog from 10 to 30 keeps 0.75 at distance 15, and an empty range
// becomes a hard switch instead of a division by zero.
inline constexpr const char* kSpriteFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec2 vUV;
in vec4 vColor;
uniform int uTexMode;   // 0 colour texture, 1 alpha texture (glyphs), 2 soft round dot
uniform sampler2D uTex;
uniform vec4 uTint;
uniform int uFogMode;
uniform vec4 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCameraPos;
out vec4 fragColor;
float fogFactor(float d) {
  if (uFogMode == 1) {
    float span = uFogParams.y - uFogParams.x;
    return abs(span) < 1e-6 ? (d < uFogParams.x ? 1.0 : 0.0) : clamp((uFogParams.y - d) / span, 0.0, 1.0);
  }
  if (uFogMode == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);
  if (uFogMode == 3) { float x = uFogParams.z * d; return clamp(exp(-x * x), 0.0, 1.0); }
  return 1.0;
}
void main() {
  vec4 c = vColor * uTint;
  if (uTexMode == 0) c *= texture(uTex, vUV);
  else if (uTexMode == 1) c.a *= texture(uTex, vUV).r;
  else { float r = length(vUV * 2.0 - 1.0); c.a *= clamp((1.0 - r) * 1.6, 0.0, 1.0); }
  if (c.a <= 0.002) discard;
  if (uFogMode != 0) c.rgb = mix(uFogColor.rgb, c.rgb, fogFactor(length(uCameraPos - vWorldPos)));
  fragColor = c;
}
)";

// Attribute locations 0 and 5 match kMeshVertex, so one vertex and instance layout can feed both
// stages.
inline constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 5) in mat4 aModel;  // per instance
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * vec4(aPos, 1.0); }
)";

// Depth is written without any code here, and no colour output is declared.
inline constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The sky behind a camera: a gradient from the horizon colour up to the zenith colour, by the
// height of each pixel's view direction.
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec4 far = uInvViewProj * vec4(aPos.xy, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(aPos.xy, -1.0, 1.0);
  vDir = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(aPos.xy, 1.0, 1.0);
}
)";

// The direction is normalized per pixel because interpolation changes its length. Height 0 or
// below gives the pure horizon colour, 0.275 an even mix, and 0.55 or above the pure zenith
// colour. The vertex stage sets z equal to w, which places the sky on the far plane.
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDir);
  fragColor = vec4(mix(uSkyHorizon, uSkyZenith, smoothstep(0.0, 0.55, d.y)), 1.0);
}
)";

}  // namespace engine::gpu::shaders
