// OpenGL called beside SDL's accelerated renderer: telling the driver to
// draw, showing the back buffer by copying it, and the pictures of the
// screen that kept backdrops are copied from.
//
// With Mesa's software GL a picture's texture is given the window's own
// pixel layout (blue first), and a box of it is copied back with a
// framebuffer blit, which the driver then does as a plain memory copy. Drawn
// as a textured quad instead, every pixel went through the driver's compiled
// pixel code, about 30 times the time. Anywhere else SDL draws the picture
// as any texture.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/video.h"
#include "platform/video_internal.h"

namespace {

// The entry points, looked up once per renderer; null where the driver lacks
// them.
struct GlCalls {
  void (*finish)() = nullptr;
  void (*flush)() = nullptr;
  // GLX_MESA_copy_sub_buffer, with what it needs: shows a box of the back
  // buffer by copying it, so the back buffer keeps the frame.
  void (*copySubBuffer)(void* display, unsigned long drawable, int x, int y, int w, int h) = nullptr;
  void* (*currentDisplay)() = nullptr;
  unsigned long (*currentDrawable)() = nullptr;
  // Framebuffer objects and blits, for pictures copied back by a blit;
  // looked up with Mesa's software GL only.
  void (*getIntegerv)(GLenum, GLint*) = nullptr;
  GLboolean (*isEnabled)(GLenum) = nullptr;
  void (*enable)(GLenum) = nullptr;
  void (*disable)(GLenum) = nullptr;
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
  void (*texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) = nullptr;
  bool blits = false;  // all of those were found
};

template <typename Fn>
void Get(Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

// Whether the context's driver is Mesa's software rasteriser.
bool SoftwareGl() {
  const GLubyte* (*getString)(GLenum) = nullptr;
  Get(getString, "glGetString");
  SDL_RenderFlush(VidRenderer());  // makes the renderer's context current
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  const std::string rendererName = name ? reinterpret_cast<const char*>(name) : "";
  return rendererName.find("llvmpipe") != std::string::npos || rendererName.find("softpipe") != std::string::npos;
}

// GLX_MESA_copy_sub_buffer, when the screen of the context in use lists it
// (a GLX library hands out an entry point for any name).
void FindCopyPresent(GlCalls& gl) {
  void* (*currentContext)() = nullptr;
  int (*queryContext)(void*, void*, int, int*) = nullptr;
  const char* (*extensions)(void*, int) = nullptr;
  Get(currentContext, "glXGetCurrentContext");
  Get(queryContext, "glXQueryContext");
  Get(extensions, "glXQueryExtensionsString");
  Get(gl.currentDisplay, "glXGetCurrentDisplay");
  Get(gl.currentDrawable, "glXGetCurrentDrawable");
  if (!currentContext || !queryContext || !extensions || !gl.currentDisplay || !gl.currentDrawable) return;
  void* display = gl.currentDisplay();
  void* context = currentContext();
  constexpr int kGlxScreen = 0x800C;
  int screen = 0;
  if (!display || !context || queryContext(display, context, kGlxScreen, &screen) != 0) return;
  const char* list = extensions(display, screen);
  const std::string names = list ? " " + std::string(list) + " " : "";
  if (names.find(" GLX_MESA_copy_sub_buffer ") != std::string::npos) Get(gl.copySubBuffer, "glXCopySubBufferMESA");
}

void FindBlits(GlCalls& gl) {
  Get(gl.getIntegerv, "glGetIntegerv");
  Get(gl.isEnabled, "glIsEnabled");
  Get(gl.enable, "glEnable");
  Get(gl.disable, "glDisable");
  Get(gl.genFramebuffers, "glGenFramebuffers");
  Get(gl.bindFramebuffer, "glBindFramebuffer");
  Get(gl.framebufferTexture2D, "glFramebufferTexture2D");
  Get(gl.checkFramebufferStatus, "glCheckFramebufferStatus");
  Get(gl.blitFramebuffer, "glBlitFramebuffer");
  Get(gl.texImage2D, "glTexImage2D");
  gl.blits = gl.getIntegerv && gl.isEnabled && gl.enable && gl.disable && gl.genFramebuffers && gl.bindFramebuffer &&
             gl.framebufferTexture2D && gl.checkFramebufferStatus && gl.blitFramebuffer && gl.texImage2D;
}

const GlCalls& Gl() {
  static GlCalls gl;
  static int loadedFor = -1;
  if (loadedFor == VidGeneration()) return gl;
  loadedFor = VidGeneration();
  gl = GlCalls{};
  if (VidSoftware() || !VidRenderer()) return gl;
  Get(gl.finish, "glFinish");
  Get(gl.flush, "glFlush");
  const char* driver = SDL_GetCurrentVideoDriver();
  // Only where the driver draws in software do kept frames and blitted
  // pictures save time; a graphics card keeps SDL's usual ways.
  if (!driver || std::string(driver) != "x11" || !SoftwareGl()) return gl;
  FindCopyPresent(gl);
  FindBlits(gl);
  return gl;
}

// The pictures that are copied by a blit, with their GL texture names, and
// the framebuffer they are attached to for it; both belong to the renderer
// of `picturesFor`.
std::unordered_map<SDL_Texture*, GLuint> blitted;
GLuint framebuffer = 0;
int picturesFor = -1;

void ForRenderer() {
  if (picturesFor == VidGeneration()) return;
  picturesFor = VidGeneration();
  blitted.clear();  // went with the previous renderer and its context
  framebuffer = 0;
}

// Binds the picture's texture as the framebuffer read from, keeping the
// bindings in force; false when it can't be read from that way.
struct ReadFrom {
  const GlCalls& gl;
  GLint read = 0, draw = 0;
  bool ok = false;
  ReadFrom(const GlCalls& calls, GLuint texture) : gl(calls) {
    if (!framebuffer) gl.genFramebuffers(1, &framebuffer);
    if (!framebuffer) return;
    gl.getIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    gl.getIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    gl.framebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    ok = gl.checkFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~ReadFrom() {
    if (!framebuffer) return;
    // Left attached, a texture destroyed later would keep its memory.
    gl.framebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
  }
};

// Gives the texture the window's pixel layout, and returns its GL name; 0
// where it can't be blitted from. SDL asks for a sized format, for which
// the driver picks red first; an unsized one with blue-first pixels gets
// blue first, as the window has it.
GLuint MakeBlittable(const GlCalls& gl, SDL_Texture* t, int w, int h) {
  float texW = 0, texH = 0;
  if (SDL_GL_BindTexture(t, &texW, &texH) != 0) return 0;
  GLint name = 0;
  gl.getIntegerv(GL_TEXTURE_BINDING_2D, &name);
  if (name && texW == 1 && texH == 1)
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  SDL_GL_UnbindTexture(t);
  if (!name || texW != 1 || texH != 1) return 0;
  return ReadFrom(gl, static_cast<GLuint>(name)).ok ? static_cast<GLuint>(name) : 0;
}

}  // namespace

bool VidCopyPresentFound() { return Gl().copySubBuffer != nullptr; }

void VidCopyPresent(int w, int h) {
  SDL_RenderFlush(VidRenderer());
  const GlCalls& gl = Gl();
  gl.copySubBuffer(gl.currentDisplay(), gl.currentDrawable(), 0, 0, w, h);
}

void VidSendDraws() {
  if (!VidRenderer()) return;
  SDL_RenderFlush(VidRenderer());
  if (Gl().flush) Gl().flush();
}

void VidFinishDraws() {
  SDL_RenderFlush(VidRenderer());
  if (VidSoftware()) return;  // software draws as it goes
  // The accelerated renderer's driver draws when it is told to finish.
  if (Gl().finish) Gl().finish();
}

SDL_Texture* VidGrabPicture() {
  const int w = PlatDisplayWidth(), h = PlatDisplayHeight();
  std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
  if (!VidReadPixels(0, 0, w, h, argb.data())) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(VidRenderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
  ForRenderer();
  const GlCalls& gl = Gl();
  if (gl.blits && !SDL_GetRenderTarget(VidRenderer())) {
    if (const GLuint name = MakeBlittable(gl, t, w, h)) blitted[t] = name;
  }
  SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
  VidTextureMade(t);
  return t;
}

void VidCopyPicture(SDL_Texture* t, const SDL_Rect& box) {
  SDL_Renderer* r = VidRenderer();
  ForRenderer();
  const auto it = blitted.find(t);
  if (it == blitted.end() || SDL_GetRenderTarget(r)) {
    SDL_RenderCopy(r, t, &box, &box);
    return;
  }
  // The box within the picture, the window and the clip in force.
  int texW = 0, texH = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &texW, &texH);
  const int h = PlatDisplayHeight();
  SDL_Rect want = box;
  const SDL_Rect inPicture{0, 0, std::min(texW, PlatDisplayWidth()), std::min(texH, h)};
  if (!SDL_IntersectRect(&want, &inPicture, &want)) return;
  if (SDL_RenderIsClipEnabled(r)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(r, &clip);
    if (!SDL_IntersectRect(&want, &clip, &want)) return;
  }
  SDL_RenderFlush(r);  // what SDL holds goes first
  const GlCalls& gl = Gl();
  {
    ReadFrom from(gl, it->second);
    if (from.ok) {
      gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      // In GL's terms the window's rows count from the bottom and the
      // texture's from the top, so the box is turned over on the way; the
      // driver, whose rows run top down in both, then copies it as it is.
      // The scissor (which would rule that out) is off for the copy and put
      // back as it was.
      const GLboolean scissor = gl.isEnabled(GL_SCISSOR_TEST);
      if (scissor) gl.disable(GL_SCISSOR_TEST);
      const int dstY = h - want.y - want.h;
      gl.blitFramebuffer(want.x, want.y + want.h, want.x + want.w, want.y, want.x, dstY, want.x + want.w,
                         dstY + want.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      if (scissor) gl.enable(GL_SCISSOR_TEST);
      return;
    }
  }
  SDL_RenderCopy(r, t, &box, &box);
}

void VidDropPicture(SDL_Texture* t) {
  if (!t) return;
  VidTextureChanging(t);
  ForRenderer();
  blitted.erase(t);
  SDL_DestroyTexture(t);
}
