// Sound decoding to 16-bit PCM: WAV through SDL's reader and converter,
// Ogg Vorbis through vorbisfile reading from memory by callbacks.
#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstring>

#include "platform/mixer_internal.h"

namespace {

uint32_t ReadLE32(const std::string& b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

void WriteLE32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// SDL's reader allocates whatever a chunk header declares before it reads
// the chunk, so a damaged header could ask for gigabytes. Cuts every chunk
// size (and the RIFF size) down to the bytes the file really holds; a
// truncated file then plays what it has.
void ClampWavChunks(std::string& b) {
  if (b.size() < 12) return;
  if (ReadLE32(b, 0) + static_cast<uint64_t>(8) > b.size()) WriteLE32(b, 4, static_cast<uint32_t>(b.size() - 8));
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint64_t len = ReadLE32(b, pos + 4);
    uint64_t avail = b.size() - pos - 8;
    if (len > avail) {
      WriteLE32(b, pos + 4, static_cast<uint32_t>(avail));
      return;
    }
    pos += 8 + static_cast<size_t>(len) + static_cast<size_t>(len & 1);
  }
}

bool DecodeWav(std::string bytes, SoundData& out) {
  ClampWavChunks(bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return false;
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) return false;
  if (len == 0 || !buf) {  // an empty data chunk: nothing to play
    SDL_FreeWAV(buf);
    return false;
  }
  int channels = wav.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  bool ok = SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, channels, wav.freq) >= 0;
  if (ok) {
    cvt.len = static_cast<int>(len);
    std::vector<Uint8> work(static_cast<size_t>(len) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buf, len);
    cvt.buf = work.data();
    ok = cvt.needed ? SDL_ConvertAudio(&cvt) == 0 : true;
    if (ok) {
      // Less than a whole frame converts to no bytes (the vector then has
      // no storage to copy into).
      int outLen = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
      out.pcm.resize(outLen > 0 ? static_cast<size_t>(outLen) / 2 : 0);
      if (!out.pcm.empty()) std::memcpy(out.pcm.data(), work.data(), out.pcm.size() * 2);
    }
  }
  SDL_FreeWAV(buf);
  if (!ok || wav.freq <= 0) return false;
  out.channels = channels;
  out.rate = wav.freq;
  out.frames = static_cast<int>(out.pcm.size()) / channels;
  out.pcm.resize(static_cast<size_t>(out.frames) * channels);
  return out.frames > 0;
}

struct MemFile {
  const std::string* bytes;
  size_t pos;
};

size_t MemRead(void* ptr, size_t size, size_t n, void* src) {
  MemFile* f = static_cast<MemFile*>(src);
  if (size == 0) return 0;
  size_t avail = (f->bytes->size() - f->pos) / size;
  if (n > avail) n = avail;
  std::memcpy(ptr, f->bytes->data() + f->pos, n * size);
  f->pos += n * size;
  return n;
}

int MemSeek(void* src, ogg_int64_t off, int whence) {
  MemFile* f = static_cast<MemFile*>(src);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos)
                                                                   : static_cast<ogg_int64_t>(f->bytes->size());
  ogg_int64_t p = base + off;
  if (p < 0 || p > static_cast<ogg_int64_t>(f->bytes->size())) return -1;
  f->pos = static_cast<size_t>(p);
  return 0;
}

long MemTell(void* src) { return static_cast<long>(static_cast<MemFile*>(src)->pos); }

bool DecodeOgg(const std::string& bytes, SoundData& out) {
  MemFile f{&bytes, 0};
  ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
  OggVorbis_File vf;
  if (ov_open_callbacks(&f, &vf, nullptr, 0, cb) != 0) return false;
  vorbis_info* info = ov_info(&vf, -1);
  bool ok = info && info->channels >= 1 && info->rate > 0;
  int srcChannels = ok ? info->channels : 1;
  int channels = srcChannels >= 2 ? 2 : 1;
  if (ok) {
    out.rate = static_cast<int>(info->rate);
    out.channels = channels;
    std::vector<int16_t> chunk(4096);
    int section = 0;
    for (;;) {
      long got = ov_read(&vf, reinterpret_cast<char*>(chunk.data()), static_cast<int>(chunk.size() * 2),
                         SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
      if (got == OV_HOLE) continue;
      if (got < 0) { ok = false; break; }
      if (got == 0) break;
      // Keep the first two channels of a multichannel stream.
      size_t frames = static_cast<size_t>(got) / 2 / srcChannels;
      for (size_t i = 0; i < frames; i++) {
        for (int c = 0; c < channels; c++) out.pcm.push_back(chunk[i * srcChannels + c]);
      }
    }
  }
  ov_clear(&vf);
  out.frames = static_cast<int>(out.pcm.size()) / channels;
  return ok && out.frames > 0;
}

}  // namespace

bool DecodeSound(const std::string& bytes, SoundData& out) {
  if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0) {
    return DecodeWav(bytes, out);
  }
  if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return DecodeOgg(bytes, out);
  return false;
}
