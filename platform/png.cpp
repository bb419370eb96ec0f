// PNG through libpng with our own memory callbacks: any 8- or 16-bit grey,
// grey-alpha, palette, RGB or RGBA file decodes to 8-bit RGBA; the writer
// produces 8-bit RGBA.
#include <png.h>

#include <cstring>

#include "platform/video_internal.h"

namespace {

// Cursor over the input bytes that ReadBytes advances; pos never passes the string's size.
struct ReadSource {
  const std::string* bytes;
  size_t pos;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
  // Comparing the bytes left with n avoids overflow in pos + n; a short file goes to png_error and
  // from there to the setjmp in PngDecode.
  if (src->bytes->size() - src->pos < n) png_error(png, "file ends early");
  std::memcpy(out, src->bytes->data() + src->pos, n);
  src->pos += n;
}

void WriteBytes(png_structp png, png_bytep data, png_size_t n) {
  // Encoded output is appended to the string passed to png_set_write_fn.
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

void FlushNothing(png_structp) {}

// Every libpng error jumps back to the setjmp of the current decode or encode, which frees the
// structs and returns false.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Larger pictures than this are refused rather than allocated.
constexpr png_uint_32 MaxSide = 8192;

}  // namespace

bool PngDecode(const std::string& bytes, int& w, int& h, std::vector<uint8_t>& rgba, bool& hasAlpha) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
    return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  ReadSource src{&bytes, 0};
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    rgba.clear();
    return false;
  }
  png_set_read_fn(png, &src, ReadBytes);
  // Pictures wider or taller than MaxSide fail in png_read_info instead of being allocated.
  png_set_user_limits(png, MaxSide, MaxSide);
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // Read before the transforms change the colour type; a tRNS chunk counts as alpha.
  hasAlpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || trns;
  png_set_expand(png);  // palette and low-bit grey to 8 bits, tRNS to alpha
  png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Files without alpha get an opaque 0xFF filler after each pixel, so every row has four bytes
  // per pixel.
  if (!hasAlpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  // Lets png_read_image deinterlace interlaced files into whole rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  w = static_cast<int>(png_get_image_width(png, info));
  h = static_cast<int>(png_get_image_height(png, info));
  rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  rows.resize(h);
  // Row pointers point into rgba, so libpng fills the output in place.
  for (int y = 0; y < h; y++) rows[y] = rgba.data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool PngEncode(int w, int h, const std::vector<uint8_t>& rgba, int level, std::string& out) {
  out.clear();
  // The buffer must hold at least w * h * 4 bytes; e.g. 2 by 3 needs 24.
  if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(h);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    out.clear();
    return false;
  }
  png_set_write_fn(png, &out, WriteBytes, FlushNothing);
  // Clamps the level to zlib's 0..9; e.g. 12 gives 9 and -1 gives 0.
  png_set_compression_level(png, level < 0 ? 0 : level > 9 ? 9 : level);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  for (int y = 0; y < h; y++)
    rows[y] = const_cast<png_bytep>(rgba.data() + static_cast<size_t>(y) * w * 4);
  png_set_rows(png, info, rows.data());
  // Writes the whole file at once from the rows set above, with no transforms.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
