#include "platform/gfx/PngEncoder.h"
#include "platform/gfx/CodecLibraries.h"

#include "platform/gfx/DeflateJoin.h"
#include "platform/gfx/DeflateRunBlock.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/ParallelJobs.h"
#include "platform/gfx/PngFilters.h"
#include "platform/gfx/Unpremultiply.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

namespace letrova::gfx {

namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kFilterNone = 0;
constexpr std::uint8_t kFilterUp = 2;
// A run of repeated rows shorter than this stays in its strip: a block of its own would cost more than it saves.
constexpr int kMinRepeatRun = 4;
// The filtered bytes of a strip. Smaller strips compress noticeably worse (each starts with an empty window and its
// own code tables); larger ones leave threads idle at the end, since a strip of a photo costs several times what a
// strip of transparent rows does. The size does not follow the thread count, so a picture's file is the same bytes
// however many threads wrote it.
constexpr std::size_t kStripBytes = 256 * 1024;
// How a strip is compressed when the caller leaves the choice to the encoder: as a run-length block, unless a sample
// of it shows the general compressor clearly smaller. Filtered name art (text over transparency, flat fills,
// gradients, photos) is runs and noise, which runs code as tightly as the general compressor's fast levels in a
// fraction of its time (it pays for every byte of a run); patterns that repeat further apart than the byte before
// (tiles, copies of one sticker side by side) need its matches. The sample spans a few rows of a full-screen picture,
// enough to see a pattern repeat across a row; over the project's rendered test pictures (text styles, gradients,
// masks, meshes) the choice makes files about 1.5 % larger than libdeflate's level 5, the largest by 8.5 %.
constexpr std::size_t kSampleBytes = 16 * 1024;
// The general compressor's level for samples and the strips that need it: level 1 takes twice as long on runs.
constexpr int kGeneralLevel = 2;
constexpr int kMaxLevel = 12;
// The general compressor is taken when its sample is smaller than this share (in %) of the runs' sample.
constexpr std::size_t kGeneralPercent = 95;
// IDAT chunks are cut at this size; any size is valid, this keeps one chunk's length far from the format's limit.
constexpr std::size_t kMaxChunkData = std::size_t{1} << 24;

[[noreturn]] void fail(const std::string& name, const std::string& what) {
  throw GfxError("picture '" + name + "': " + what);
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* compressor) const { deflate().libdeflate_free_compressor(compressor); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// A piece of the zlib stream: rows [firstRow, firstRow + rows), either repeating the row above (written by the fast
// path) or filtered and compressed by libdeflate.
struct Segment {
  int firstRow = 0;
  int rows = 0;
  bool repeated = false;
  std::vector<std::uint8_t> deflate;  // raw DEFLATE, ends on a byte boundary, continued unless it is the last
  std::uint32_t adler = 1;            // of the filtered bytes
  std::size_t filteredBytes = 0;
};

class Encoder {
 public:
  // rows: the first row's bytes, rowStep bytes from one row to the next; premultiplied: ARGB32 words of the
  // drawing surface instead of straight RGBA bytes.
  Encoder(int width, int height, const std::uint8_t* rows, std::size_t rowStep, bool premultiplied,
          const PngEncodeOptions& options)
      : m_width(width),
        m_height(height),
        m_stride(static_cast<std::size_t>(width) * 4),
        m_rows(rows),
        m_rowStep(rowStep),
        m_premultiplied(premultiplied),
        m_level(options.level <= 0 ? 0 : std::min(options.level, kMaxLevel)),
        m_threads(workerThreads(options.threads)),
        m_text(options.text),
        m_zeroRow(m_stride, 0) {}

  std::vector<std::uint8_t> run() {
    planSegments();
    compressSegments();
    return assemble();
  }

 private:
  // A source row. Premultiplied rows compare and test for zero as their straight form does (the conversion maps
  // equal words to equal pixels and transparent black to zeros); only filtering needs them converted.
  const std::uint8_t* row(int y) const { return m_rows + static_cast<std::size_t>(y) * m_rowStep; }
  std::size_t filteredRowBytes() const { return m_stride + 1; }

  // A row repeats the row above when the two are equal; above the first row the filters see zeros.
  bool repeatsAbove(int y) const {
    if (y > 0) {
      return std::memcmp(row(y), row(y - 1), m_stride) == 0;
    }
    return isZero(row(0));
  }
  bool isZero(const std::uint8_t* bytes) const {
    return bytes[0] == 0 && std::memcmp(bytes, bytes + 1, m_stride - 1) == 0;
  }

  void planSegments() {
    const int rowsPerStrip = static_cast<int>(std::max<std::size_t>(1, kStripBytes / filteredRowBytes()));
    int plainStart = 0;
    auto flushPlain = [&](int end) {
      for (int y = plainStart; y < end; y += rowsPerStrip) {
        Segment segment;
        segment.firstRow = y;
        segment.rows = std::min(rowsPerStrip, end - y);
        m_segments.push_back(std::move(segment));
      }
    };
    for (int y = 0; y < m_height;) {
      int run = 0;
      while (y + run < m_height && repeatsAbove(y + run)) {
        ++run;
      }
      if (run >= kMinRepeatRun) {
        flushPlain(y);
        Segment segment;
        segment.firstRow = y;
        segment.rows = run;
        segment.repeated = true;
        m_segments.push_back(std::move(segment));
        plainStart = y + run;
      }
      y += std::max(run, 1);
    }
    flushPlain(m_height);
  }

  void compressSegments() {
    std::vector<std::size_t> plain;
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
      if (m_segments[i].repeated) {
        writeRepeated(m_segments[i], i + 1 == m_segments.size());
      } else {
        plain.push_back(i);
      }
    }
    std::vector<Scratch> scratch(static_cast<std::size_t>(m_threads));
    runParallelJobs(plain.size(), m_threads, [&](std::size_t i, int worker) {
      const std::size_t index = plain[i];
      compressPlain(m_segments[index], index + 1 == m_segments.size(), scratch[static_cast<std::size_t>(worker)]);
    });
  }

  // A thread's compressors (made when first needed, one per level) and buffers.
  struct Scratch {
    std::array<Compressor, kMaxLevel + 1> compressors;
    std::vector<std::uint8_t> filtered;
    std::vector<std::uint8_t> packed;
    std::vector<std::uint8_t> straight;
    std::vector<std::uint16_t> symbols;

    libdeflate_compressor& compressor(int level) {
      Compressor& made = compressors[static_cast<std::size_t>(level)];
      if (!made) {
        made.reset(deflate().libdeflate_alloc_compressor(level));
        if (!made) {
          throw GfxError("cannot create a DEFLATE compressor of level " + std::to_string(level));
        }
      }
      return *made;
    }
  };

  // Whether runs code the strip about as tightly as the general compressor, judged on a sample from its middle (the
  // whole strip when it is small).
  bool runsSuffice(std::span<const std::uint8_t> filtered, Scratch& scratch) const {
    const std::span<const std::uint8_t> sample =
        filtered.size() <= kSampleBytes ? filtered
                                        : filtered.subspan((filtered.size() - kSampleBytes) / 2, kSampleBytes);
    const std::size_t runs = runLengthBlockSize(sample, scratch.symbols);
    libdeflate_compressor& compressor = scratch.compressor(kGeneralLevel);
    scratch.packed.resize(deflate().libdeflate_deflate_compress_bound(&compressor, sample.size()));
    const std::size_t general = deflate().libdeflate_deflate_compress(&compressor, sample.data(), sample.size(),
                                                            scratch.packed.data(), scratch.packed.size());
    return general == 0 || general * 100 > runs * kGeneralPercent;
  }

  void writeRepeated(Segment& segment, bool last) const {
    const bool zero = isZero(row(segment.firstRow));
    const std::uint8_t filter = zero ? kFilterNone : kFilterUp;
    appendRepeatedRowsBlock(segment.deflate, filter, filteredRowBytes(), static_cast<std::size_t>(segment.rows), last);
    // The checksum of one filtered row, then of the row repeated.
    std::vector<std::uint8_t> filteredRow(filteredRowBytes(), 0);
    filteredRow[0] = filter;
    const std::uint32_t rowAdler = deflate().libdeflate_adler32(1, filteredRow.data(), filteredRow.size());
    std::uint32_t adler = 1;
    for (int y = 0; y < segment.rows; ++y) {
      adler = combineAdler32(adler, rowAdler, filteredRow.size());
    }
    segment.adler = adler;
    segment.filteredBytes = filteredRow.size() * static_cast<std::size_t>(segment.rows);
  }

  void compressPlain(Segment& segment, bool last, Scratch& scratch) const {
    std::vector<std::uint8_t>& filtered = scratch.filtered;
    std::vector<std::uint8_t>& packed = scratch.packed;
    std::vector<std::uint8_t>& straight = scratch.straight;
    const std::size_t rowBytes = filteredRowBytes();
    // Premultiplied rows are converted here, on the strip's thread: the strip's rows and the one above it.
    const int firstSource = std::max(segment.firstRow - 1, 0);
    if (m_premultiplied) {
      straight.resize(m_stride * static_cast<std::size_t>(segment.firstRow + segment.rows - firstSource));
      for (int y = firstSource; y < segment.firstRow + segment.rows; ++y) {
        unpremultiplyRow(reinterpret_cast<const std::uint32_t*>(row(y)),
                         straight.data() + m_stride * static_cast<std::size_t>(y - firstSource), m_width);
      }
    }
    auto pixels = [&](int y) {
      return m_premultiplied ? straight.data() + m_stride * static_cast<std::size_t>(y - firstSource) : row(y);
    };
    filtered.resize(rowBytes * static_cast<std::size_t>(segment.rows));
    for (int i = 0; i < segment.rows; ++i) {
      const int y = segment.firstRow + i;
      const std::uint8_t* above = y > 0 ? pixels(y - 1) : m_zeroRow.data();
      const PngFilter filter = choosePngFilter(pixels(y), above, m_stride);
      filterPngRow(filter, pixels(y), above, m_stride, filtered.data() + rowBytes * static_cast<std::size_t>(i));
    }
    segment.filteredBytes = filtered.size();
    segment.adler = deflate().libdeflate_adler32(1, filtered.data(), filtered.size());
    if (m_level == 0 && runsSuffice(filtered, scratch)) {
      appendRunLengthBlock(segment.deflate, filtered, last, scratch.symbols);
      return;
    }
    libdeflate_compressor& compressor = scratch.compressor(m_level > 0 ? m_level : kGeneralLevel);
    packed.resize(deflate().libdeflate_deflate_compress_bound(&compressor, filtered.size()));
    const std::size_t size =
        deflate().libdeflate_deflate_compress(&compressor, filtered.data(), filtered.size(), packed.data(), packed.size());
    if (size == 0) {
      throw GfxError("DEFLATE output larger than its bound");
    }
    if (last) {
      segment.deflate.assign(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
    } else {
      appendDeflateContinued(segment.deflate, std::span(packed).first(size));
    }
  }

  std::vector<std::uint8_t> assemble() const {
    std::size_t streamBytes = 2 + 4;
    std::uint32_t adler = 1;
    for (const Segment& segment : m_segments) {
      streamBytes += segment.deflate.size();
      adler = combineAdler32(adler, segment.adler, segment.filteredBytes);
    }
    std::vector<std::uint8_t> png;
    png.reserve(kSignature.size() + 25 + streamBytes + 12 * (streamBytes / kMaxChunkData + 1) + 12);
    png.insert(png.end(), kSignature.begin(), kSignature.end());

    std::array<std::uint8_t, 13> header{};
    putBigEndian(header.data(), static_cast<std::uint32_t>(m_width));
    putBigEndian(header.data() + 4, static_cast<std::uint32_t>(m_height));
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    writeChunk(png, "IHDR", {header.data(), header.size()});
    for (const auto& [keyword, text] : m_text) {
      std::vector<std::uint8_t> data(keyword.begin(), keyword.end());
      data.push_back(0);
      data.insert(data.end(), text.begin(), text.end());
      writeChunk(png, "tEXt", data);
    }

    // The zlib stream, cut into IDAT chunks as it goes.
    ChunkStream idat(png);
    idat.append({kZlibHeader.data(), kZlibHeader.size()});
    for (const Segment& segment : m_segments) {
      idat.append(segment.deflate);
    }
    std::array<std::uint8_t, 4> trailer{};
    putBigEndian(trailer.data(), adler);
    idat.append({trailer.data(), trailer.size()});
    idat.finish();

    writeChunk(png, "IEND", {});
    return png;
  }

  static constexpr std::array<std::uint8_t, 2> kZlibHeader{0x78, 0x9C};

  static void putBigEndian(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
  }

  static void writeChunk(std::vector<std::uint8_t>& png, const char* type, std::span<const std::uint8_t> data) {
    std::array<std::uint8_t, 4> length{};
    putBigEndian(length.data(), static_cast<std::uint32_t>(data.size()));
    png.insert(png.end(), length.begin(), length.end());
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    std::array<std::uint8_t, 4> crc{};
    putBigEndian(crc.data(), deflate().libdeflate_crc32(0, png.data() + typeAt, png.size() - typeAt));
    png.insert(png.end(), crc.begin(), crc.end());
  }

  // Bytes appended become IDAT chunks of at most kMaxChunkData bytes.
  class ChunkStream {
   public:
    explicit ChunkStream(std::vector<std::uint8_t>& png) : m_png(png) {}
    void append(std::span<const std::uint8_t> bytes) {
      while (!bytes.empty()) {
        if (m_open == 0 || m_png.size() - m_open - 4 == kMaxChunkData) {
          close();
          open();
        }
        const std::size_t room = kMaxChunkData - (m_png.size() - m_open - 4);
        const std::size_t take = std::min(room, bytes.size());
        m_png.insert(m_png.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
        bytes = bytes.subspan(take);
      }
    }
    void finish() { close(); }

   private:
    void open() {
      m_open = m_png.size() + 4;  // where the chunk's type starts
      m_png.insert(m_png.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T'});
    }
    void close() {
      if (m_open == 0) {
        return;
      }
      putBigEndian(m_png.data() + m_open - 4, static_cast<std::uint32_t>(m_png.size() - m_open - 4));
      std::array<std::uint8_t, 4> crc{};
      putBigEndian(crc.data(), deflate().libdeflate_crc32(0, m_png.data() + m_open, m_png.size() - m_open));
      m_png.insert(m_png.end(), crc.begin(), crc.end());
      m_open = 0;
    }

    std::vector<std::uint8_t>& m_png;
    std::size_t m_open = 0;
  };

  int m_width;
  int m_height;
  std::size_t m_stride;
  const std::uint8_t* m_rows;
  std::size_t m_rowStep;
  bool m_premultiplied;
  int m_level;
  int m_threads;
  std::vector<std::pair<std::string, std::string>> m_text;
  std::vector<std::uint8_t> m_zeroRow;  // what the filters see above the first row
  std::vector<Segment> m_segments;
};

}  // namespace

namespace {

void checkRequest(int width, int height, const std::string& name, const PngEncodeOptions& options) {
  if (width <= 0 || height <= 0) {
    fail(name, "cannot encode an empty picture as PNG");
  }
  // The format caps each side at 2^31 - 1; the row length must also fit our size arithmetic.
  if (static_cast<std::uint64_t>(width) * 4 + 1 > std::numeric_limits<std::uint32_t>::max()) {
    fail(name, "rows too wide to encode");
  }
  for (const auto& [keyword, text] : options.text) {
    if (keyword.empty() || keyword.size() > 79 || keyword.find('\0') != std::string::npos ||
        text.find('\0') != std::string::npos) {
      fail(name, "the text chunk keyword '" + keyword + "' or its text is not allowed in PNG");
    }
  }
}

}  // namespace

std::vector<std::uint8_t> PngEncoder::encode(int width, int height, std::span<const std::uint8_t> rgba,
                                             const std::string& name, const PngEncodeOptions& options) {
  checkRequest(width, height, name, options);
  const std::uint64_t expected = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
  if (rgba.size() != expected) {
    fail(name, "expected " + std::to_string(expected) + " bytes of RGBA pixels for " + std::to_string(width) + " x " +
                   std::to_string(height) + ", got " + std::to_string(rgba.size()));
  }
  try {
    return Encoder(width, height, rgba.data(), static_cast<std::size_t>(width) * 4, false, options).run();
  } catch (const GfxError& error) {
    fail(name, std::string("PNG encoding failed: ") + error.what());
  }
}

std::vector<std::uint8_t> PngEncoder::encodePremultiplied(int width, int height, const std::uint8_t* argb,
                                                          std::size_t stride, const std::string& name,
                                                          const PngEncodeOptions& options) {
  checkRequest(width, height, name, options);
  if (stride < static_cast<std::size_t>(width) * 4) {
    fail(name, "a row step of " + std::to_string(stride) + " bytes is shorter than a row");
  }
  try {
    return Encoder(width, height, argb, stride, true, options).run();
  } catch (const GfxError& error) {
    fail(name, std::string("PNG encoding failed: ") + error.what());
  }
}

std::vector<std::pair<std::string, std::string>> PngEncoder::readText(std::span<const std::uint8_t> png) {
  std::vector<std::pair<std::string, std::string>> found;
  if (png.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), png.begin())) return found;
  const auto bigEndian = [&](std::size_t at) {
    return static_cast<std::uint32_t>(png[at]) << 24 | static_cast<std::uint32_t>(png[at + 1]) << 16 |
           static_cast<std::uint32_t>(png[at + 2]) << 8 | static_cast<std::uint32_t>(png[at + 3]);
  };
  for (std::size_t at = kSignature.size(); at + 12 <= png.size();) {
    const std::size_t length = bigEndian(at);
    if (length > png.size() - at - 12) break;
    const std::string_view type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
    if (type == "IEND") break;
    if (type == "tEXt") {
      const std::string_view data(reinterpret_cast<const char*>(png.data() + at + 8), length);
      const std::size_t zero = data.find('\0');
      if (zero != std::string_view::npos) {
        found.emplace_back(std::string(data.substr(0, zero)), std::string(data.substr(zero + 1)));
      }
    }
    at += length + 12;
  }
  return found;
}

}  // namespace letrova::gfx
