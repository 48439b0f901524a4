// OpenGL 3.3 core drawing of cameras and 2D batches. Everything here runs on the main thread
// with the platform's context current.
#include "engine/render/GLApi.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuBackend.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

namespace engine::gpu {

namespace {

// The three counts must agree with the code that writes the floats and with the attribute offsets
// in SetupMeshLayout and SetupSpriteLayout. Mesh attributes start at floats 0, 3, 6, 8 and 12 of
// 15.
constexpr int kMeshFloats = 15;   // pos3 normal3 uv2 color4 refpos3
constexpr int kSpriteFloats = 9;  // pos3 uv2 color4
constexpr int kInstanceFloats = 25;  // model matrix 16, normal matrix 9 (column-major)

// A linked program with its uniform locations looked up once by name. A name the linker dropped is
// cached as -1, which glUniform calls ignore. The cache is only good for the current id.
struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
  GLint U(const char* name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locations.emplace(name, l);
    return l;
  }
};

// GPU copy of a Mesh. handle tells whether the address still belongs to the same object, version
// whether its data has changed; Upload refills the buffers when either differs. submeshes counts
// in indices, not bytes.
struct GpuMesh {
  Handle handle;
  uint32_t version = 0;
  GLuint vao = 0, vbo = 0, ebo = 0;
  std::vector<std::pair<size_t, size_t>> submeshes;  // (first index, count)
};

struct GpuTexture {
  Handle handle;
  uint32_t version = 0;
  GLuint id = 0;
};

// Texels per side. The map covers 2 * 9.5 = 19 units, so a texel is about 0.0186 units wide;
// UseMeshProgram passes 1 / 1024 to the shader as the texel step.
constexpr int kShadowSize = 1024;
constexpr float kShadowReach = 9.5f;  // half the side of the square the shadow map covers

// The back end's shared state, reached through C(). streamVao serves sprites, the sky and 2D
// batches in turn, and scratch and scratchIdx are shared work buffers: fill and upload them before
// calling something else that uses them, such as Upload or DrawSkinnedCall.
struct Context {
  bool ready = false;
  Program mesh, sprite, depth, sky;
  GLuint shadowFbo = 0, shadowTex = 0;
  bool shadowsThisFrame = false;  // the map holds this frame's casters
  bool shadowDone = false;        // the frame's map was made (by its first clearing camera)
  Mat4 lightViewProj;
  Vec3 skyZenith, skyHorizon;
  bool skyOn = false;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Texture*, GpuTexture> textures;
  GLuint streamVao = 0, streamVbo = 0;
  GLuint skinVao = 0, skinVbo = 0, skinEbo = 0;
  GLuint instanceVbo = 0;  // per-instance matrices of the mesh call being drawn
  std::vector<float> instances;
  std::set<std::string> warnedShaders;
  std::vector<float> scratch;
  std::vector<uint32_t> scratchIdx;
};

Context& C() {
  static Context c;
  return c;
}

// Returns 0 on failure, with the driver's log in *error when error is given. ShaderSourceFor is
// first told which dialect the current context needs.
GLuint Compile(GLenum type, const char* source, std::string* error) {
  const std::string text = ShaderSourceFor(source, gl::IsDesktop() ? ShaderDialect::Desktop330 : ShaderDialect::Es300);
  const char* src = text.c_str();
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// A failed link resets p.id to 0 and a failed compile never sets it, so Init can tell from the id
// which programs to delete.
bool Link(Program& p, const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return false;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link failed: ") + log;
    glDeleteProgram(p.id);
    p.id = 0;
    return false;
  }
  return true;
}

// Call with the target vertex array and its vertex buffer bound: glVertexAttribPointer records the
// buffer bound at that moment. Halfway the function binds instanceVbo for the per-instance
// attributes and leaves it bound, so that buffer must already exist.
void SetupMeshLayout() {
  const GLsizei stride = kMeshFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12 * sizeof(float)));
  // Per instance: the model matrix (four columns) and the normal matrix (three).
  glBindBuffer(GL_ARRAY_BUFFER, C().instanceVbo);
  const GLsizei istride = kInstanceFloats * sizeof(float);
  // Locations 5 to 8 take the model matrix columns, 9 to 11 the normal matrix columns. For col 5
  // that is location 10, three floats, starting at float 16 + 3 = 19.
  for (int col = 0; col < 7; ++col) {
    const GLuint loc = static_cast<GLuint>(5 + col);
    const int size = col < 4 ? 4 : 3;
    const size_t offset = col < 4 ? static_cast<size_t>(col) * 4 : 16 + static_cast<size_t>(col - 4) * 3;
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offset * sizeof(float)));
    glVertexAttribDivisor(loc, 1);
  }
}

void SetupSpriteLayout() {
  const GLsizei stride = kSpriteFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
}

// Interleaves mesh data; positions/normals may be replaced (skinned, world space).
void Interleave(const Mesh& m, const std::vector<Vec3>* pos, const std::vector<Vec3>* nor, std::vector<float>& out) {
  // pos and nor, when given, need at least one entry per mesh vertex. Where the mesh has too few
  // normals, uvs or colours, up, zero and white fill in. The last three floats keep the mesh's own
  // vertex even when pos replaces the position.
  const size_t n = m.vertices.size();
  out.resize(n * kMeshFloats);
  for (size_t i = 0; i < n; ++i) {
    float* f = &out[i * kMeshFloats];
    Vec3 p = pos ? (*pos)[i] : m.vertices[i];
    Vec3 nn = nor ? (*nor)[i] : (i < m.normals.size() ? m.normals[i] : Vec3::Up());
    Vec2 t = i < m.uv.size() ? m.uv[i] : Vec2{};
    Color c = i < m.colors.size() ? m.colors[i] : Color::White();
    Vec3 r = m.vertices[i];
    const float vals[kMeshFloats] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, t.x, t.y, c.r, c.g, c.b, c.a, r.x, r.y, r.z};
    std::copy(vals, vals + kMeshFloats, f);
  }
}

// Returns the cached buffers when handle and version match, otherwise fills them again. The
// pointer refers into c.meshes and holds until CollectGarbage or Shutdown removes the entry. An
// upload overwrites scratch and scratchIdx and ends with no vertex array bound.
GpuMesh* Upload(const Mesh* m) {
  Context& c = C();
  auto it = c.meshes.find(m);
  if (it != c.meshes.end() && it->second.handle == m->handle() && it->second.version == m->version()) return &it->second;
  GpuMesh& g = c.meshes[m];
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  g.handle = m->handle();
  g.version = m->version();
  Interleave(*m, nullptr, nullptr, c.scratch);
  c.scratchIdx.clear();
  g.submeshes.clear();
  for (int s = 0; s < m->subMeshCount(); ++s) {
    const auto& t = m->GetTriangles(s);
    // The start is taken before the indices are appended: sub-meshes of 6 and 9 indices become (0,
    // 6) and (6, 9).
    g.submeshes.push_back({c.scratchIdx.size(), t.size()});
    c.scratchIdx.insert(c.scratchIdx.end(), t.begin(), t.end());
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.scratch.size() * sizeof(float)), c.scratch.data(), GL_STATIC_DRAW);
  // The element buffer binding is stored in the vertex array, so it has to be made while g.vao is
  // bound; the draw calls then need only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.scratchIdx.size() * sizeof(uint32_t)),
               c.scratchIdx.data(), GL_STATIC_DRAW);
  SetupMeshLayout();
  glBindVertexArray(0);
  return &g;
}

// Null stands for the white texture. An upload binds to whichever texture unit is active, so
// callers select unit 0 first; otherwise the shadow map on unit 1 would be displaced. Filter and
// wrap modes are sent only with an upload.
GLuint TextureId(const Texture* t) {
  if (!t) t = Texture::White();
  Context& c = C();
  auto it = c.textures.find(t);
  if (it != c.textures.end() && it->second.handle == t->handle() && it->second.version == t->version()) return it->second.id;
  GpuTexture& g = c.textures[t];
  if (!g.id) glGenTextures(1, &g.id);
  g.handle = t->handle();
  g.version = t->version();
  glBindTexture(GL_TEXTURE_2D, g.id);
  // Rows are tightly packed. With the default alignment of 4, a one-byte texture 5 pixels wide
  // would be read with 8 bytes to a row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool alpha = t->format() == TextureFormat::Alpha8;
  const int w = std::max(1, t->width()), h = std::max(1, t->height());
  static const uint8_t white[4] = {255, 255, 255, 255};
  const void* px = t->pixels().empty() ? white : t->pixels().data();
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t->pixels().empty() ? 1 : w, t->pixels().empty() ? 1 : h, 0,
               alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, px);
  const bool bilinear = t->filterMode == FilterMode::Bilinear;
  // Single-channel textures get no mipmaps, and the minifying filter below must follow the same
  // condition: a mipmap filter on a texture without mipmaps makes it incomplete.
  if (bilinear && !alpha) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bilinear ? (alpha ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR) : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, bilinear ? GL_LINEAR : GL_NEAREST);
  GLint wrap = t->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return g.id;
}

void UniformMat4(GLint loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }

// The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a model scale
// of (2, 1, 1) multiplies a normal's x by 0.5. The transformed normal is therefore not unit length
// in general.
void NormalMatrix(const Mat4& model, float out[9]) {
  Mat4 inv = model.Inverse();
  // transpose of the inverse, upper 3x3, column-major
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) out[col * 3 + row] = inv.at(col, row);
}

// Picks the uMode number for the mesh shader; ApplyMaterial also chooses default colours by it.
// insert reports true only for a new name, so an unknown shader is logged once until Shutdown
// clears the set.
int ModeFor(const Material& m) {
  const std::string& s = m.shader;
  if (s == "Lit" || s == "Standard" || s.empty()) return 1;
  if (s == "Unlit" || s == "Particles") return 0;
  if (s == "Ice") return 2;
  if (s == "Acid") return 3;
  if (s == "Dissolve") return 4;
  if (C().warnedShaders.insert(s).second) Log::Warning("Renderer: unknown shader \"" + s + "\", drawing it as Lit");
  return 1;
}

struct FrameUniforms {
  Mat4 viewProj;
  Vec3 cameraPos;
  Vec3 cameraRight, cameraUp, cameraForward;
  Vec3 lightDir{0, -1, 0};
  Vec3 lightColor;  // zero: no light
};

void SetFog(Program& p) {
  int mode = RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) : 0;
  glUniform1i(p.U("uFogMode"), mode);
  Color f = RenderSettings::fogColor;
  glUniform4f(p.U("uFogColor"), f.r, f.g, f.b, f.a);
  glUniform3f(p.U("uFogParams"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity);
}

// Sends what stays the same for a whole camera; ApplyMaterial adds the material's part. It reads
// the shadow and sky fields of the context, so RenderShadowMap and ChooseSky have to run before
// it.
void UseMeshProgram(const FrameUniforms& fu) {
  Program& p = C().mesh;
  glUseProgram(p.id);
  UniformMat4(p.U("uViewProj"), fu.viewProj);
  glUniform3f(p.U("uCameraPos"), fu.cameraPos.x, fu.cameraPos.y, fu.cameraPos.z);
  glUniform3f(p.U("uLightDir"), fu.lightDir.x, fu.lightDir.y, fu.lightDir.z);
  glUniform3f(p.U("uLightColor"), fu.lightColor.x, fu.lightColor.y, fu.lightColor.z);
  Color a = RenderSettings::ambientLight;
  glUniform3f(p.U("uAmbient"), a.r, a.g, a.b);
  glUniform1i(p.U("uMainTex"), 0);
  SetFog(p);
  Context& c = C();
  glUniform1i(p.U("uShadows"), c.shadowsThisFrame ? 1 : 0);
  glUniform1i(p.U("uShadowMap"), 1);
  UniformMat4(p.U("uLightViewProj"), c.lightViewProj);
  glUniform1f(p.U("uShadowTexel"), 1.0f / kShadowSize);
  glUniform1i(p.U("uSky"), c.skyOn ? 1 : 0);
  glUniform3f(p.U("uSkyZenith"), c.skyZenith.x, c.skyZenith.y, c.skyZenith.z);
  glUniform3f(p.U("uSkyHorizon"), c.skyHorizon.x, c.skyHorizon.y, c.skyHorizon.z);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, c.shadowTex);
  glActiveTexture(GL_TEXTURE0);
}

// Needs the mesh program in use. Uniform values persist in a program, so they are written again
// for every material, with defaults for unset colours; otherwise the previous material's value
// would show through.
void ApplyMaterial(const Material& m) {
  Program& p = C().mesh;
  int mode = ModeFor(m);
  glUniform1i(p.U("uMode"), mode);
  Color c = m.HasProperty("_Color") ? m.GetColor("_Color")
                                    : (mode == 2 ? Color{0.75f, 0.9f, 1.0f, 1} : mode == 3 ? Color{0.35f, 0.85f, 0.2f, 1} : Color::White());
  glUniform4f(p.U("uColor"), c.r, c.g, c.b, c.a);
  Color e = m.HasProperty("_EmissionColor") ? m.GetColor("_EmissionColor") : (mode == 3 ? Color{0.15f, 0.45f, 0.05f, 1} : Color::Black());
  glUniform4f(p.U("uEmission"), e.r, e.g, e.b, e.a);
  glUniform1f(p.U("uGloss"), m.HasProperty("_Glossiness") ? m.GetFloat("_Glossiness") : 0.9f);
  glUniform1f(p.U("uFresnelPower"), m.HasProperty("_FresnelPower") ? m.GetFloat("_FresnelPower") : 3.0f);
  glUniform1f(p.U("uDissolve"), Clamp01(m.GetFloat("_DissolveAmount")));
  Color edge = m.HasProperty("_EdgeColor") ? m.GetColor("_EdgeColor") : Color{0.6f, 1.0f, 0.2f, 1};
  glUniform4f(p.U("uEdgeColor"), edge.r, edge.g, edge.b, edge.a);
  glUniform1f(p.U("uEdgeWidth"), m.HasProperty("_EdgeWidth") ? m.GetFloat("_EdgeWidth") : 0.05f);
  glUniform1f(p.U("uGrain"), m.GetFloat("_Grain"));
  Vec2 off = m.GetTextureOffset("_MainTex"), sc = m.GetTextureScale("_MainTex");
  glUniform4f(p.U("uUVTransform"), sc.x, sc.y, off.x, off.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture()));
}

// Transparent surfaces test depth but do not write it, so they cannot hide what is drawn after
// them. DrawCamera turns culling off along with this, which shows both sides of transparent
// geometry.
void SetBlendState(bool transparent, bool cull) {
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  if (cull) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
}

// Slot 0 falls back to the default material when its entry is missing or null; a higher slot gives
// null then, so callers must check the result. slot must not be negative.
const Material* SlotMaterial(const RendererComponent& r, int slot) {
  if (slot < static_cast<int>(r.sharedMaterials.size())) {
    const Material* m = r.sharedMaterials[static_cast<size_t>(slot)].get();
    return m ? m : (slot == 0 ? Material::Default() : nullptr);
  }
  return slot == 0 ? Material::Default() : nullptr;
}

void PushInstance(std::vector<float>& out, const Mat4& model) {
  out.insert(out.end(), model.m, model.m + 16);
  float nm[9];
  NormalMatrix(model, nm);
  out.insert(out.end(), nm, nm + 9);
}

// The one instance buffer is refilled for each mesh or skinned draw. The vertex arrays refer to it
// by name, so new storage needs no new attribute setup.
void UploadInstances(const std::vector<float>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, C().instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
}

// One call of the plan: every instance of one sub-mesh with one material.
void DrawMeshCall(const DrawCall& call, const RenderPlan& plan) {
  Context& c = C();
  GpuMesh* g = Upload(call.mesh);
  if (call.submesh >= static_cast<int>(g->submeshes.size())) return;
  c.instances.clear();
  for (size_t i = 0; i < call.instanceCount; ++i)
    PushInstance(c.instances, plan.instances[call.firstInstance + i]->transform()->localToWorldMatrix());
  UploadInstances(c.instances);
  glBindVertexArray(g->vao);
  const auto& sub = g->submeshes[static_cast<size_t>(call.submesh)];
  // With an element buffer bound, the pointer argument is a byte offset, hence the index start
  // times four.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.second), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(sub.first * sizeof(uint32_t)), static_cast<GLsizei>(call.instanceCount));
  glBindVertexArray(0);
}

// A skinned sub-mesh: vertices in world space, streamed; the plan has one call per sub-mesh in a
// row, so the skin is computed at the renderer's first and reused for the others.
void DrawSkinnedCall(const DrawCall& call, bool firstOfRenderer) {
  const auto& r = static_cast<const SkinnedMeshRenderer&>(*call.renderer);
  const Mesh* mesh = call.mesh;
  Context& c = C();
  // Static because it must last from the renderer's first call to its later ones, together with
  // the contents of skinVbo and skinEbo. Another skinned renderer in between would replace them,
  // so one renderer's calls must stay consecutive.
  static std::vector<std::pair<size_t, size_t>> subs;
  if (firstOfRenderer) {
    std::vector<Vec3> pos, nor;
    r.ComputeSkinned(pos, nor);
    Interleave(*mesh, &pos, &nor, c.scratch);
    c.scratchIdx.clear();
    subs.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
      const auto& t = mesh->GetTriangles(s);
      subs.push_back({c.scratchIdx.size(), t.size()});
      c.scratchIdx.insert(c.scratchIdx.end(), t.begin(), t.end());
    }
    glBindVertexArray(c.skinVao);
    glBindBuffer(GL_ARRAY_BUFFER, c.skinVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.scratch.size() * sizeof(float)), c.scratch.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.skinEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.scratchIdx.size() * sizeof(uint32_t)),
                 c.scratchIdx.data(), GL_STREAM_DRAW);
  }
  if (call.submesh >= static_cast<int>(subs.size())) return;
  c.instances.clear();
  // The vertices are already in world space, so the model matrix has to be the identity.
  PushInstance(c.instances, Mat4::Identity());
  UploadInstances(c.instances);
  glBindVertexArray(c.skinVao);
  const auto& sub = subs[static_cast<size_t>(call.submesh)];
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.second), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(sub.first * sizeof(uint32_t)), 1);
  glBindVertexArray(0);
}

// Sprite drawing (lines, particles, world text) -------------------------------------------

void PushSpriteVertex(std::vector<float>& v, Vec3 p, Vec2 uv, Color c) {
  v.insert(v.end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

// Two triangles, 0 1 2 and 0 2 3, so the corners must run round the outline in order. Six vertices
// are written because the sprite stream has no index buffer.
void PushSpriteQuad(std::vector<float>& v, const Vec3 p[4], const Vec2 uv[4], Color c0, Color c1, Color c2, Color c3) {
  PushSpriteVertex(v, p[0], uv[0], c0);
  PushSpriteVertex(v, p[1], uv[1], c1);
  PushSpriteVertex(v, p[2], uv[2], c2);
  PushSpriteVertex(v, p[0], uv[0], c0);
  PushSpriteVertex(v, p[2], uv[2], c2);
  PushSpriteVertex(v, p[3], uv[3], c3);
}

// The sprite program with this camera's uniforms (a program change of the plan).
void UseSpriteProgram(const FrameUniforms& fu) {
  Program& p = C().sprite;
  glUseProgram(p.id);
  UniformMat4(p.U("uViewProj"), fu.viewProj);
  glUniform3f(p.U("uCameraPos"), fu.cameraPos.x, fu.cameraPos.y, fu.cameraPos.z);
  glUniform1i(p.U("uTex"), 0);
  SetFog(p);
}

// Sprites of the world in the sprite program (already in use, with fog).
void DrawSprites(const std::vector<float>& verts, int texMode, const Texture* tex, Color tint) {
  // Needs UseSpriteProgram first; blending and depth state are the caller's. texMode is 0 for a
  // colour texture, 1 for a glyph atlas and 2 for particles without a texture. 54 floats make 54 /
  // 9 = 6 vertices.
  if (verts.empty()) return;
  Context& c = C();
  Program& p = c.sprite;
  glUniform1i(p.U("uTexMode"), texMode);
  glUniform4f(p.U("uTint"), tint.r, tint.g, tint.b, tint.a);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureId(tex));
  glBindVertexArray(c.streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, c.streamVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / kSpriteFloats));
  glBindVertexArray(0);
}

// Builds a ribbon that faces the camera: each point is moved half the width to both sides, at
// right angles to the line and to the view direction, and neighbouring pairs are joined by quads.
void DrawLine(const LineRenderer& r, const FrameUniforms& fu) {
  std::vector<Vec3> pts = r.WorldPositions();
  // Closing the loop repeats the first point at the end; two points are left open, as the way back
  // would lie on the same segment.
  if (r.loop && pts.size() >= 3) pts.push_back(pts.front());
  // From here n is at least 2, which keeps the divisions by n - 1 defined.
  if (pts.size() < 2) return;
  std::vector<float>& v = C().scratch;
  v.clear();
  const size_t n = pts.size();
  std::vector<Vec3> left(n), right(n);
  std::vector<Color> col(n);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    Vec3 tangent = (i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1]);
    if (i > 0 && i + 1 < n) tangent = (pts[i + 1] - pts[i - 1]);
    Vec3 toCam = fu.cameraPos - pts[i];
    Vec3 side = Vec3::Cross(tangent, toCam).Normalized();
    // When the line runs straight at the camera, or points coincide, the cross product vanishes
    // and gives no direction, so the camera's right is used.
    if (side.SqrLength() < 1e-8f) side = fu.cameraRight;
    // Half the width goes to each side: widths 0.2 and 0.4 with multiplier 1 give 0.3 * 0.5 = 0.15
    // at the middle.
    float w = Lerp(r.startWidth, r.endWidth, t) * r.widthMultiplier * 0.5f;
    left[i] = pts[i] - side * w;
    right[i] = pts[i] + side * w;
    col[i] = Color::Lerp(r.startColor, r.endColor, t);
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec3 q[4] = {left[i], right[i], right[i + 1], left[i + 1]};
    // u follows the point number, not the distance: with 5 points the second segment runs from
    // 0.25 to 0.5, however long it is.
    float u0 = static_cast<float>(i) / (n - 1), u1 = static_cast<float>(i + 1) / (n - 1);
    Vec2 uv[4] = {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}};
    PushSpriteQuad(v, q, uv, col[i], col[i], col[i + 1], col[i + 1]);
  }
  const Material* m = SlotMaterial(r, 0);
  Color tint = m && m->HasProperty("_Color") ? m->GetColor("_Color") : Color::White();
  DrawSprites(v, 0, m ? m->mainTexture() : nullptr, tint);
}

void DrawParticles(const ParticleSystem& ps, const FrameUniforms& fu) {
  if (ps.particles().empty()) return;
  std::vector<float>& v = C().scratch;
  v.clear();
  for (const Particle& p : ps.particles()) {
    Vec3 c = ps.ToWorld(p.position);
    float h = p.size * 0.5f;
    float rad = p.rotation * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    // Turns the camera's right and up axes by the particle's rotation, so the quad stays parallel
    // to the view plane. At 90 degrees rx is up * h and ry is -right * h.
    Vec3 rx = (fu.cameraRight * cs + fu.cameraUp * sn) * h;
    Vec3 ry = (fu.cameraUp * cs - fu.cameraRight * sn) * h;
    Vec3 q[4] = {c - rx - ry, c + rx - ry, c + rx + ry, c - rx + ry};
    static const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    PushSpriteQuad(v, q, uv, p.currentColor, p.currentColor, p.currentColor, p.currentColor);
  }
  const Material* m = ps.sharedMaterial() ? ps.sharedMaterial() : Material::DefaultParticles();
  Color tint = m->HasProperty("_Color") ? m->GetColor("_Color") : Color::White();
  const Texture* tex = m->mainTexture();
  DrawSprites(v, tex ? 0 : 2, tex, tint);
}

void DrawText3D(const TextMesh& t) {
  std::vector<TextMeshGlyph> glyphs;
  const Texture* atlas = t.BuildGlyphs(glyphs);
  if (!atlas || glyphs.empty()) return;
  std::vector<float>& v = C().scratch;
  v.clear();
  for (const TextMeshGlyph& g : glyphs) PushSpriteQuad(v, g.corners, g.uv, t.color, t.color, t.color, t.color);
  const Material* m = t.sharedMaterial();
  Color tint = m && m->HasProperty("_Color") ? m->GetColor("_Color") : Color::White();
  DrawSprites(v, 1, atlas, tint);
}

// Shadow map of the main directional light over the stage the camera looks at: the square of
// 2 * kShadowReach on the ground, centred 7 units ahead of the camera.
void RenderShadowMap(const Camera& cam, const RenderPlan& plan, const Light& light, RenderStats& stats) {
  // Runs inside DrawCamera, between the clear and the camera's own draws, so it puts back the
  // viewport, the scissor test and the default framebuffer. If Init could make no framebuffer it
  // returns early, shadowsThisFrame stays false and the mesh shader is told so.
  Context& c = C();
  Transform* ct = cam.transform();
  if (!ct || !c.shadowFbo) return;
  // Stages lie a few units ahead of their camera on the ground plane.
  Vec3 eye = ct->position(), fwd = ct->forward();
  // Only the heading counts. A forward of (0, -0.6, 0.8) flattens to (0, 0, 1), and an eye at (2,
  // 5, 1) gives the centre (2, 0, 8). Looking straight down leaves no heading, so Forward stands
  // in.
  Vec3 flat{fwd.x, 0, fwd.z};
  flat = flat.SqrLength() > 1e-6f ? flat.Normalized() : Vec3::Forward();
  Vec3 centre = Vec3{eye.x, 0, eye.z} + flat * 7.0f;
  Vec3 dir = light.direction().Normalized();
  // The up vector must not be parallel to the light, or the view matrix has no sideways axis;
  // near-vertical light therefore uses Forward.
  Vec3 up = std::abs(dir.y) > 0.95f ? Vec3::Forward() : Vec3::Up();
  Mat4 view = Mat4::LookAt(centre - dir * 30.0f, centre, up);
  // The light's eye is 30 units before the centre, so depths 0.5 to 70 reach from 29.5 units
  // before the centre to 40 units beyond it.
  c.lightViewProj = Mat4::Ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 0.5f, 70.0f) * view;

  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, c.shadowFbo);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // Culling is off so that both sides of a surface cast; the polygon offset then pushes stored
  // depths away from the light, which keeps lit surfaces from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  Program& p = c.depth;
  glUseProgram(p.id);
  UniformMat4(p.U("uLightViewProj"), c.lightViewProj);
  // The plan's opaque calls, instanced as in the camera pass, without the renderers that cast
  // no shadow.
  const RendererComponent* last = nullptr;
  for (const DrawCall& call : plan.calls) {
    if (call.transparent) continue;
    if (call.kind == DrawKind::Mesh) {
      GpuMesh* g = Upload(call.mesh);
      if (call.submesh >= static_cast<int>(g->submeshes.size())) continue;
      c.instances.clear();
      size_t casters = 0;
      // Instances that cast nothing are dropped from the batch, so the draw uses casters and not
      // instanceCount: 5 instances with 2 switched off draw 3.
      for (size_t i = 0; i < call.instanceCount; ++i) {
        const RendererComponent* r = plan.instances[call.firstInstance + i];
        if (r->shadowCastingMode == ShadowCastingMode::Off) continue;
        PushInstance(c.instances, r->transform()->localToWorldMatrix());
        ++casters;
      }
      if (casters == 0) continue;
      UploadInstances(c.instances);
      glBindVertexArray(g->vao);
      const auto& sub = g->submeshes[static_cast<size_t>(call.submesh)];
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.second), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(sub.first * sizeof(uint32_t)), static_cast<GLsizei>(casters));
      ++stats.shadowDrawCalls;
    } else if (call.kind == DrawKind::Skinned) {
      if (call.renderer->shadowCastingMode == ShadowCastingMode::Off) continue;
      DrawSkinnedCall(call, call.renderer != last);
      last = call.renderer;
      ++stats.shadowDrawCalls;
    }
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  // Set last, once the map and its matrix are both in place; UseMeshProgram reads it.
  c.shadowsThisFrame = true;
}

// Sky colours from the camera's background (and the fog, which the horizon takes on so that
// fogged surfaces meet the sky without a seam).
void ChooseSky(Color background) {
  // For a background channel of 0.5 the zenith is 0.39 and, without fog, the horizon 0.5 + 0.5 *
  // 0.3 = 0.65. The results stay in the context for DrawSky and for the mesh program.
  Context& c = C();
  Vec3 bg{background.r, background.g, background.b};
  c.skyZenith = bg * 0.78f;
  if (RenderSettings::fog) {
    Color f = RenderSettings::fogColor;
    c.skyHorizon = {f.r, f.g, f.b};
  } else {
    c.skyHorizon = bg + (Vec3{1, 1, 1} - bg) * 0.3f;
  }
  c.skyOn = true;
}

// Covers the viewport with one quad just after the clear. Depth test and depth writes are off, so
// whatever follows draws over it.
void DrawSky(const Camera& cam) {
  Context& c = C();
  Program& p = c.sky;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(p.id);
  UniformMat4(p.U("uInvViewProj"), (cam.projectionMatrix() * cam.worldToCameraMatrix()).Inverse());
  glUniform3f(p.U("uSkyZenith"), c.skyZenith.x, c.skyZenith.y, c.skyZenith.z);
  glUniform3f(p.U("uSkyHorizon"), c.skyHorizon.x, c.skyHorizon.y, c.skyHorizon.z);
  // Two triangles over clip space -1 to 1, in the nine-float sprite layout because streamVao is
  // set up for that.
  const float quad[] = {-1, -1, 0, 0, 0, 1, 1, 1, 1, 1, -1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1,
                        -1, -1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, -1, 1, 0, 0, 0, 1, 1, 1, 1};
  glBindVertexArray(c.streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, c.streamVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace

// Needs a current OpenGL context. Calling it again after success does nothing; ready is set at the
// very end, so a failed start can be tried again.
bool Init(std::string* error) {
  Context& c = C();
  if (c.ready) return true;
  const int version = gl::Version();
  const bool desktop = gl::IsDesktop();
  if (version < (desktop ? 33 : 30)) {
    if (error)
      *error = std::string(desktop ? "OpenGL 3.3" : "OpenGL ES 3.0") + " is needed, the context offers " +
               std::to_string(version / 10) + "." + std::to_string(version % 10);
    return false;
  }
  if (!Link(c.mesh, shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
  if (!Link(c.sprite, shaders::kSpriteVertex, shaders::kSpriteFragment, error) ||
      !Link(c.depth, shaders::kDepthVertex, shaders::kDepthFragment, error) ||
      !Link(c.sky, shaders::kSkyVertex, shaders::kSkyFragment, error)) {
    for (Program* p : {&c.mesh, &c.sprite, &c.depth, &c.sky})
      if (p->id) glDeleteProgram(p->id);
    c.mesh = c.sprite = c.depth = c.sky = {};
    return false;
  }
  glGenTextures(1, &c.shadowTex);
  glBindTexture(GL_TEXTURE_2D, c.shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Turns a texture lookup into a comparison: the result is 1 where the reference depth is at most
  // the stored one. With the linear filter, neighbouring results may be blended, which softens
  // shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &c.shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, c.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, c.shadowTex, 0);
  const GLenum noColour = GL_NONE;
  glDrawBuffers(1, &noColour);  // glDrawBuffer is desktop-only
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Warning("Renderer: no shadow map on this GPU; drawing without shadows");
    glDeleteFramebuffers(1, &c.shadowFbo);
    // Zero is the mark RenderShadowMap checks. shadowTex is kept, since UseMeshProgram binds it
    // either way.
    c.shadowFbo = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glGenVertexArrays(1, &c.streamVao);
  glGenBuffers(1, &c.streamVbo);
  glBindVertexArray(c.streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, c.streamVbo);
  SetupSpriteLayout();
  // Created before SetupMeshLayout runs for skinVao, because the layout binds it; the vertex
  // arrays made in Upload depend on it as well.
  glGenBuffers(1, &c.instanceVbo);
  glGenVertexArrays(1, &c.skinVao);
  glGenBuffers(1, &c.skinVbo);
  glGenBuffers(1, &c.skinEbo);
  glBindVertexArray(c.skinVao);
  glBindBuffer(GL_ARRAY_BUFFER, c.skinVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.skinEbo);
  SetupMeshLayout();
  glBindVertexArray(0);
  glFrontFace(GL_CW);  // front faces are clockwise on screen in this left-handed space
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  const auto* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info(std::string("Renderer: ") + (glVersion ? glVersion : "?") + " on " + (glRenderer ? glRenderer : "?"));
  c.ready = true;
  return true;
}

// The same context has to be current still. Resetting the whole Context drops the caches and
// uniform locations along with the ids, so a later Init starts from nothing.
void Shutdown() {
  Context& c = C();
  if (!c.ready) return;
  for (auto& [m, g] : c.meshes) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
  }
  for (auto& [t, g] : c.textures) glDeleteTextures(1, &g.id);
  glDeleteVertexArrays(1, &c.streamVao);
  glDeleteBuffers(1, &c.streamVbo);
  glDeleteVertexArrays(1, &c.skinVao);
  glDeleteBuffers(1, &c.skinVbo);
  glDeleteBuffers(1, &c.skinEbo);
  glDeleteBuffers(1, &c.instanceVbo);
  glDeleteProgram(c.mesh.id);
  glDeleteProgram(c.sprite.id);
  glDeleteProgram(c.depth.id);
  glDeleteProgram(c.sky.id);
  if (c.shadowFbo) glDeleteFramebuffers(1, &c.shadowFbo);
  glDeleteTextures(1, &c.shadowTex);
  c = Context{};
}

bool Ready() { return C().ready; }

void CollectGarbage() {
  Context& c = C();
  for (auto it = c.meshes.begin(); it != c.meshes.end();) {
    // The key may point to an object that is gone, so it is compared and not dereferenced: an
    // entry stays only while its handle still resolves to that address.
    if (Object::Resolve(it->second.handle) != static_cast<const Object*>(it->first)) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      it = c.meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = c.textures.begin(); it != c.textures.end();) {
    if (Object::Resolve(it->second.handle) != static_cast<const Object*>(it->first)) {
      glDeleteTextures(1, &it->second.id);
      it = c.textures.erase(it);
    } else {
      ++it;
    }
  }
}

// Scissor and masks are reset before glClear, which obeys them. Clearing shadowDone lets the first
// clearing camera of the frame build the sky and shadow map again.
void BeginFrame(int w, int h) {
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  C().shadowsThisFrame = false;
  C().shadowDone = false;
  C().skyOn = false;
}

// Returns false without touching GL state when the camera's rectangle rounds to nothing.
bool DrawCamera(const Camera& cam, const RenderPlan& plan, RenderStats& stats) {
  Rect pr = cam.pixelRect();
  // Edges are rounded, not sizes, so neighbouring cameras meet without a gap: 0 to 100.5 becomes 0
  // to 101, and 100.5 to 201 becomes 101 to 201.
  int x = static_cast<int>(std::lround(pr.x)), y = static_cast<int>(std::lround(pr.y));
  int w = static_cast<int>(std::lround(pr.x + pr.width)) - x, h = static_cast<int>(std::lround(pr.y + pr.height)) - y;
  if (w <= 0 || h <= 0) return false;
  glEnable(GL_SCISSOR_TEST);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  Context& ctx = C();
  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      Color b = cam.backgroundColor;
      glClearColor(b.r, b.g, b.b, 1);  // the back buffer stays opaque (screenshots)
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      // The first camera that clears draws the stage: its sky and shadow map serve the cameras
      // drawn over it (the weapon's overlay).
      if (!ctx.shadowDone) {
        ctx.shadowDone = true;
        if (cam.clearFlags == CameraClearFlags::Skybox) ChooseSky(b);
        Light* sun = Light::MainDirectional();
        if (sun && sun->shadows != LightShadows::None) RenderShadowMap(cam, plan, *sun, stats);
      }
      if (ctx.skyOn) DrawSky(cam);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  FrameUniforms fu;
  fu.viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
  Transform* ct = cam.transform();
  Quat cr = ct ? ct->rotation() : Quat{};
  fu.cameraPos = ct ? ct->position() : Vec3{};
  fu.cameraRight = cr * Vec3::Right();
  fu.cameraUp = cr * Vec3::Up();
  fu.cameraForward = cr * Vec3::Forward();
  if (Light* l = Light::MainDirectional()) {
    fu.lightDir = l->direction();
    fu.lightColor = Vec3{l->color.r, l->color.g, l->color.b} * l->intensity;
  }
  glEnable(GL_DEPTH_TEST);
  // State is set where the plan changes it (see RenderPlan), and nowhere else.
  const RendererComponent* last = nullptr;
  for (const DrawCall& call : plan.calls) {
    const bool sprite = call.kind != DrawKind::Mesh && call.kind != DrawKind::Skinned;
    // The program comes first, because the material uniforms below go to the program in use.
    if (call.programChange) {
      if (sprite) UseSpriteProgram(fu);
      else UseMeshProgram(fu);
    }
    if (call.blendChange) SetBlendState(call.transparent, !call.transparent);
    if (call.materialChange && !sprite) {
      ApplyMaterial(*call.material);
      glUniform1i(C().mesh.U("uReceiveShadows"), call.receiveShadows ? 1 : 0);
    }
    switch (call.kind) {
      case DrawKind::Mesh: DrawMeshCall(call, plan); break;
      case DrawKind::Skinned: DrawSkinnedCall(call, call.renderer != last); break;
      case DrawKind::Line: DrawLine(static_cast<const LineRenderer&>(*call.renderer), fu); break;
      case DrawKind::Particles: DrawParticles(static_cast<const ParticleSystem&>(*call.renderer), fu); break;
      case DrawKind::Text: DrawText3D(static_cast<const TextMesh&>(*call.renderer)); break;
    }
    // Updated for each kind, so a skinned renderer is skinned afresh if anything else was drawn
    // since its last call.
    last = call.renderer;
  }
  // A transparent call at the end leaves depth writes off and blending on; later depth clears need
  // the mask back.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  return true;
}

// The vertices are uploaded once and each batch draws its own range of them. Depth testing is off,
// so batch order alone decides what lies on top.
void DrawBatches2D(const std::vector<Vertex2D>& vertices, const std::vector<Batch2D>& batches, int screenW, int screenH) {
  if (!C().ready || vertices.empty()) return;
  Context& c = C();
  std::vector<float>& v = c.scratch;
  v.clear();
  v.reserve(vertices.size() * kSpriteFloats);
  for (const Vertex2D& x : vertices) PushSpriteVertex(v, {x.pos.x, x.pos.y, 0}, x.uv, x.color);
  glViewport(0, 0, screenW, screenH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  Program& p = c.sprite;
  glUseProgram(p.id);
  UniformMat4(p.U("uViewProj"), Mat4::Ortho(0, static_cast<float>(screenW), 0, static_cast<float>(screenH), -1, 1));
  glUniform1i(p.U("uTex"), 0);
  // The sprite program is shared with world drawing and keeps its last uniforms, so tint and fog
  // must be set back here.
  glUniform4f(p.U("uTint"), 1, 1, 1, 1);
  glUniform1i(p.U("uFogMode"), 0);
  glBindVertexArray(c.streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, c.streamVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch2D& b : batches) {
    // Edges are rounded outwards so partly covered pixels stay: x 10.4 with width 5 gives 10 to
    // 16. Sizes are held at zero or more because glScissor rejects negative ones.
    int x0 = static_cast<int>(std::floor(b.clip.x)), y0 = static_cast<int>(std::floor(b.clip.y));
    int x1 = static_cast<int>(std::ceil(b.clip.x + b.clip.width)), y1 = static_cast<int>(std::ceil(b.clip.y + b.clip.height));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    glUniform1i(p.U("uTexMode"), b.texture && b.texture->format() == TextureFormat::Alpha8 ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, TextureId(b.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Call before the buffers are swapped, since the back buffer's content is undefined after that.
// rgba is filled even when the read reports an error, so the return value decides whether it may
// be used.
bool ReadBackBuffer(std::vector<uint8_t>& rgba, int& w, int& h) {
  if (!C().ready) return false;
  w = Screen::width;
  h = Screen::height;
  if (w <= 0 || h <= 0) return false;
  std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
  glFinish();
  while (glGetError() != GL_NO_ERROR) {
  }  // earlier errors are not the read's
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(w) * 4;
  // OpenGL returns the bottom row first and the output starts at the top: with h = 3, output row 0
  // comes from raw row 2.
  for (int yy = 0; yy < h; ++yy)
    std::copy_n(raw.begin() + static_cast<size_t>(h - 1 - yy) * row, row, rgba.begin() + static_cast<size_t>(yy) * row);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine::gpu
