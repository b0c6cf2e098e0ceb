/*
 * Turns JPEG data into an image whose pixels index the caller's palette, and writes RGB pixels as
 * a JPEG file, both through libjpeg. Each entry function keeps the library object and its buffers
 * in a state struct on its own frame and passes it to a helper that arms setjmp. A fatal library
 * error jumps back into the helper, which returns false, and the entry function then cleans up as
 * it does after success. Keeping the state outside the helper is what lets it survive the jump.
 */
#include "engine/cast/tJpegGlue.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "engine/castformat/tCastStream.h"
#include "engine/foundation/tDebug.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "engine/foundation/twFileSystem.h"
#include "platform/tSystemMemory.h"
#include "engine/core/tByteOrder.h"

namespace {

constexpr uint32_t kImageHeaderSize = 20;
constexpr JOCTET kFakeEnd[2] = {0xFF, JPEG_EOI};

// The library's fatal errors leave through a jump back into the entry function: unwinding a
// C++ exception through the C library's frames is not safe.
struct tJpegErrorMgr {
  // Must stay first: gJpegErrorExit casts the library's jpeg_error_mgr pointer back to the whole
  // struct.
  jpeg_error_mgr fPublic;
  std::jmp_buf fJump;
};

// The library does not expect this handler to return, so it leaves by the jump, and setjmp in the
// helper yields 1.
void gJpegErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<tJpegErrorMgr*>(info->err);
  std::longjmp(manager->fJump, 1);
}

// The library's warnings (a damaged or cut stream) go to the debug output, not to standard error.
void gJpegOutputMessage(j_common_ptr info) {
  if (gDebugQuiet) return;
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  gDebugReport("JPEG: %s\n", text);
}

// The in-memory source: the whole stream at once; past its end it feeds an end-of-image marker,
// so truncated data finishes the picture instead of waiting for bytes that never come.
void gInitSource(j_decompress_ptr) {}

// TRUE tells the decoder to go on with the two marker bytes; FALSE would suspend it. Repeated
// calls supply the same two bytes again.
boolean gFillInputBuffer(j_decompress_ptr info) {
  WARNMS(info, JWRN_JPEG_EOF);
  info->src->next_input_byte = kFakeEnd;
  info->src->bytes_in_buffer = 2;
  return TRUE;
}

// Skips may run past the data. Skipping 10 with 4 bytes left refills three times, the count going
// 6, 4, 2, and ends with an empty buffer.
void gSkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = info->src;
  while (count > static_cast<long>(source->bytes_in_buffer)) {
    count -= static_cast<long>(source->bytes_in_buffer);
    gFillInputBuffer(info);
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= static_cast<size_t>(count);
}

void gTermSource(j_decompress_ptr) {}

struct tDecodeState {
  jpeg_decompress_struct fInfo{};
  tJpegErrorMgr fError{};
  jpeg_source_mgr fSource{};
  std::vector<uint8_t> fImage;
  // Set once the library object exists, so the entry function destroys only what was created.
  bool fCreated = false;
};

bool gDecodeInto(tDecodeState& state, const uint8_t* data, uint32_t size, const tPaletteEntry* palette) {
  jpeg_decompress_struct& info = state.fInfo;
  info.err = jpeg_std_error(&state.fError.fPublic);
  state.fError.fPublic.error_exit = gJpegErrorExit;
  state.fError.fPublic.output_message = gJpegOutputMessage;
  // Must come before jpeg_create_decompress, which can already fail through error_exit.
  if (setjmp(state.fError.fJump) != 0) return false;

  jpeg_create_decompress(&info);
  state.fCreated = true;
  state.fSource.init_source = gInitSource;
  state.fSource.fill_input_buffer = gFillInputBuffer;
  state.fSource.skip_input_data = gSkipInputData;
  state.fSource.resync_to_restart = jpeg_resync_to_restart;
  state.fSource.term_source = gTermSource;
  state.fSource.next_input_byte = data;
  state.fSource.bytes_in_buffer = size;
  info.src = &state.fSource;

  jpeg_read_header(&info, TRUE);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxJpegDimension ||
      info.image_height > kMaxJpegDimension) {
    return false;
  }
  // libjpeg uses a supplied colour map only with three-component output, so grey pictures are
  // expanded to RGB first.
  if (info.jpeg_color_space == JCS_GRAYSCALE) info.out_color_space = JCS_RGB;

  // Set after jpeg_read_header, which resets the decompression parameters to their defaults.
  info.quantize_colors = TRUE;
  info.two_pass_quantize = FALSE;
  info.desired_number_of_colors = 256;
  // Three rows, one per colour component, from the library's image pool, so they go with the
  // decompressor and need no free here.
  JSAMPARRAY map = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, 256, 3);
  for (int i = 0; i < 256; ++i) {
    map[0][i] = palette[i].fRed;
    map[1][i] = palette[i].fGreen;
    map[2][i] = palette[i].fBlue;
  }
  info.colormap = map;
  info.actual_number_of_colors = 256;

  jpeg_start_decompress(&info);
  const uint32_t width = info.output_width;
  const uint32_t height = info.output_height;
  // For 4 x 3 pixels this is 20 + 12 + 1 = 33 bytes, zeroed first, which leaves header bytes 4 to
  // 9 at 0.
  state.fImage.assign(kImageHeaderSize + static_cast<size_t>(width) * height + 1, 0);
  uint8_t* header = state.fImage.data();
  gWriteLE16(header + 0, static_cast<uint16_t>(width));
  gWriteLE16(header + 2, static_cast<uint16_t>(height));
  gWriteLE16(header + 10, 8);
  gWriteLE16(header + 12, 0xFF);
  gWriteLE16(header + 14, 0);
  const uint32_t pixels = width * height;
  gWriteLE32(header + 16, pixels);

  // Quantised output has one component, so a row is width bytes, which the memcpy below relies on.
  const uint32_t rowSize = width * static_cast<uint32_t>(info.output_components);
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, rowSize, 1);
  uint8_t* out = header + kImageHeaderSize;
  while (info.output_scanline < info.output_height) {
    if (jpeg_read_scanlines(&info, row, 1) != 1) return false;
    std::memcpy(out, row[0], width);
    out += width;
  }
  jpeg_finish_decompress(&info);
  return true;
}

struct tEncodeState {
  jpeg_compress_struct fInfo{};
  tJpegErrorMgr fError{};
  unsigned char* fOutput = nullptr;
  unsigned long fOutputSize = 0;
  bool fCreated = false;
};

bool gEncodeInto(tEncodeState& state, const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height) {
  jpeg_compress_struct& info = state.fInfo;
  info.err = jpeg_std_error(&state.fError.fPublic);
  state.fError.fPublic.error_exit = gJpegErrorExit;
  state.fError.fPublic.output_message = gJpegOutputMessage;
  if (setjmp(state.fError.fJump) != 0) return false;
  jpeg_create_compress(&info);
  state.fCreated = true;
  jpeg_mem_dest(&info, &state.fOutput, &state.fOutputSize);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs in_color_space set beforehand, since the defaults are derived from it.
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // At width 4, row 2 starts at byte 2 * 4 * 3 = 24. The library moves next_scanline on as it
    // accepts rows.
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + static_cast<size_t>(info.next_scanline) * width * 3);
    if (jpeg_write_scanlines(&info, &row, 1) != 1) return false;
  }
  // Only after this do fOutput and fOutputSize describe the complete stream.
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

std::vector<uint8_t> gDecodeJPEGToImage(const uint8_t* data, uint32_t size, const tPaletteEntry palette[kPaletteSize]) {
  if (data == nullptr || size == 0 || palette == nullptr) return {};
  tDecodeState state;
  const bool ok = gDecodeInto(state, data, size, palette);
  if (state.fCreated) jpeg_destroy_decompress(&state.fInfo);
  if (!ok) return {};
  return std::move(state.fImage);
}

bool gEncodeJPEGToTempFile(std::vector<uint8_t> rgb, uint32_t width, uint32_t height, const std::string& folder) {
  const std::vector<uint8_t> rows = std::move(rgb);
  // Extra bytes are ignored and too few are refused: 4 x 3 pixels need 36.
  if (width == 0 || height == 0 || width > kMaxJpegDimension || height > kMaxJpegDimension ||
      rows.size() < static_cast<size_t>(width) * height * 3) {
    return false;
  }
  tEncodeState state;
  bool ok = gEncodeInto(state, rows, width, height);
  if (state.fCreated) jpeg_destroy_compress(&state.fInfo);
  if (ok) {
    const tPath path = gPathForOSName(folder + "/jpegtemp.jpg");
    const std::string temporaryName = folder + "/jpegtemp.jpg.tmp";
    const tPath temporary = gPathForOSName(temporaryName);
    ok = path.mIsValid() && temporary.mIsValid();
    if (ok) {
      auto file = tCastFileStream::mCreate(temporaryName);
      ok = file != nullptr;
      if (ok) {
        try {
          file->mWriteBytes(state.fOutput, static_cast<uint32_t>(state.fOutputSize));
          // A failed flush counts as a failed write, so the temporary file does not replace the
          // picture.
          ok = file->mFlush();
        } catch (const tDataError&) {
          ok = false;
        }
      }
    }
    // The picture replaces the old one whole, or the old one stays.
    if (ok) ok = gReplaceFile(temporary, path);
    if (!ok && temporary.mIsValid() && temporary.mExists()) temporary.mDelete();
  }
  // libjpeg allocated this block with the C allocator, so it is released through the C library,
  // whether or not the file was written.
  gFreeCLibraryBlock(state.fOutput);
  return ok;
}
