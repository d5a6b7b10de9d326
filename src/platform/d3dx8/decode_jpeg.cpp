// JPEG files through libjpeg, decoded straight to B, G, R, A bytes (the little-endian
// layout of A8R8G8B8 words). libjpeg reports errors through a callback that must not
// return; it jumps back to the decoding function, which holds nothing that needs
// unwinding. Warnings (corrupt or truncated data that libjpeg would patch over) count
// as failures too.
#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include "platform/d3dx8/image_decoders.h"

// After the project's headers: libjpeg defines TRUE and FALSE as macros.
#include <jpeglib.h>

namespace d3dx8 {
namespace {

// Progressive files may hold any number of scans; a bound keeps damaged ones from
// spending minutes on them.
constexpr int kMaxScans = 256;

struct ErrorManager {
  jpeg_error_mgr base;
  jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void OnOutput(j_common_ptr) {}

void OnProgress(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMaxScans) {
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
  }
}

// A Huffman-coded block costs at least one bit of its scan, and a progressive file may
// hold the scans of a single component, so a file of n bytes holds no more than 8n blocks
// of the component with the fewest. Arithmetic coding can spend far less than a bit on a
// block; such files are held only to the largest side.
bool DataHoldsBlocks(const jpeg_decompress_struct& cinfo, size_t size) {
  if (cinfo.arith_code) return true;
  uint64_t fewest = UINT64_MAX;
  for (int c = 0; c < cinfo.num_components; ++c) {
    const jpeg_component_info& component = cinfo.comp_info[c];
    fewest = std::min(fewest, uint64_t(component.width_in_blocks) * component.height_in_blocks);
  }
  return fewest <= 8 * uint64_t(size);
}

// Everything this function changes after setjmp lives behind pointers, so it is in
// memory and valid after the jump.
bool DecodeInto(const uint8_t* data, size_t size, Image* out) {
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  jpeg_progress_mgr limit{};
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  errors.base.output_message = OnOutput;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  limit.progress_monitor = OnProgress;
  cinfo.progress = &limit;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > kMaxImageSide ||
      cinfo.image_height > kMaxImageSide || !DataHoldsBlocks(cinfo, size)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  out->width = cinfo.output_width;
  out->height = cinfo.output_height;
  out->pixels.resize(size_t(out->width) * out->height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(&out->pixels[size_t(cinfo.output_scanline) * out->width]);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, Image* out) {
  if (!DecodeInto(data, size, out)) return false;
  out->sourceFormat = D3DFMT_X8R8G8B8;
  return true;
}

}  // namespace d3dx8
