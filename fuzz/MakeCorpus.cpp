// Writes the seed corpus of every fuzz target: tiny valid inputs of each format and a few broken ones, so that
// fuzzing starts from the shapes the parsers meet. The files under fuzz/corpus/ were made by this program:
//
//   letrova-fuzz-corpus fuzz/corpus
//
// Output is deterministic (fixed pixels, dates and keys), so running it again changes no committed file.

#include <spng.h>
#include <turbojpeg.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentWriter.h"
#include "platform/formats/Aes256Cbc.h"
#include "platform/formats/Base64.h"
#include "platform/formats/FileIo.h"
#include "platform/formats/Sha256.h"
#include "shell/Const.h"

namespace letrova {

namespace fs = std::filesystem;

namespace {

// Ends the program at the first failure with status 1. Files written before it stay, and std::exit
// does not unwind the callers' locals, so nothing may rely on their destructors here.
[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "letrova-fuzz-corpus: %s\n", what.c_str());
  std::exit(1);
}

// Creates the parent folders first, so the seed functions can name files in folders that do not
// exist yet. Binary mode keeps CR LF and picture bytes as given, and truncation makes a second run
// replace a file instead of extending it.
void writeFile(const fs::path& path, const void* data, std::size_t size) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) die("cannot write " + path.string());
}
// Passes the string's own length, so zero bytes inside it are written too; empty.zip below has 18
// of them.
void writeFile(const fs::path& path, const std::string& text) { writeFile(path, text.data(), text.size()); }
void writeFile(const fs::path& path, const Bytes& bytes) { writeFile(path, bytes.data(), bytes.size()); }

// ---- creation documents ----

ItemDatabase sampleDocument() {
  // One page with its fields filled and one default page, and the same pairing for the stickers,
  // so the writer meets both set and unset values. Most numbers are texts here, which lets a form
  // like 1E-05 go through as it stands, while indexNo and colorStyle are integers. The text holds
  // markup, an ampersand and CR LF, which XML has to escape to get them back unchanged.
  ItemDatabase document;
  ItemEntry page;
  page.bgImage = "bg3.png";
  page.bgColor = "0000FFFF";
  page.frameImg = "";
  StickersDetails sticker;
  sticker.StickerUrl = "s12.png";
  sticker.stickerPosX = "-120.5";
  sticker.stickerPosY = "300";
  sticker.stickerWidth = "240";
  sticker.stickerHeight = "1E-05";
  sticker.indexNo = 1;
  page.stickerDetails = {sticker, StickersDetails{}};
  TextDetails text;
  text.maskImg = "pattern7";
  text.fontName = "Lobster";
  text.isEnableShadow = "0";
  text.shaderColor1 = "FF0000FF";
  text.shaderColor2 = "00FF0080";
  text.shaderColor3 = "138808";
  text.shaderColor4 = "FFFFFF";
  text.shadowGap = "2";
  text.shadowOpacity = "0.5";
  text.text = "Anna <color=#FF0000>&</color> Tom\r\nline two";
  text.textSize = "72";
  text.colorStyle = 3;
  text.direction = "none";
  text.textHeight = "200";
  text.textOpacity = "1";
  text.textRotateX = "-330";
  text.textRotateY = "0";
  text.textPosX = "10";
  text.textPosY = "-20";
  text.scale = "1.5";
  text.textWidth = "800";
  text.indexNo = 1;
  page.textNameDetails = {text};
  document.list = {page, ItemEntry{}};
  return document;
}

// The first two seeds come from the writer and so follow any change of its format. The others are
// literal text, because they hold forms the writer does not produce, and must be edited by hand
// when the format changes.
void documents(const fs::path& out) {
  writeFile(out / "canonical.xml", writeItemDatabaseXml(sampleDocument()));
  writeFile(out / "empty-list.xml", writeItemDatabaseXml(ItemDatabase{}));
  // What readers accept beyond the writer's form: a byte-order mark, CR LF, comments, CDATA, attributes, elements
  // in another order and unknown ones, white space around integers, a list split in two.
  writeFile(out / "hand-written.xml",
            "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- by hand -->\r\n<ItemDatabase version=\"2\">\r\n"
            "<author>someone</author><Data><ItemEntry><textNameDetails><TextDetails>"
            "<indexNo> 1 </indexNo><text>a &amp; <![CDATA[<b>]]>&#xD;</text><colorStyle>-2147483648</colorStyle>"
            "<glow>x</glow></TextDetails><TextDetails/></textNameDetails><frameImg/>"
            "<stickerDetails><StickersDetails><StickerUrl>a.png</StickerUrl></StickersDetails></stickerDetails>"
            "<stickerDetails><StickersDetails><indexNo>2147483647</indexNo></StickersDetails></stickerDetails>"
            "<bgImage></bgImage><bgImage>late.png</bgImage></ItemEntry><Comment/></Data><Data><ItemEntry/></Data>"
            "</ItemDatabase>\r\n");
  // This seed and the three after it each depart from the format in one point: another root
  // element, a fraction in an integer field, an element inside a text field, and an end tag that
  // closes Data while ItemEntry is still open. Keeping to one fault per file leads each to a
  // different place in the reader.
  writeFile(out / "wrong-root.xml", "<?xml version=\"1.0\"?><ItemList><Data/></ItemList>");
  writeFile(out / "bad-integer.xml",
            "<ItemDatabase><Data><ItemEntry><textNameDetails><TextDetails><colorStyle>1.0</colorStyle>"
            "</TextDetails></textNameDetails></ItemEntry></Data></ItemDatabase>");
  writeFile(out / "element-in-text.xml",
            "<ItemDatabase><Data><ItemEntry><bgImage><b/></bgImage></ItemEntry></Data></ItemDatabase>");
  writeFile(out / "malformed.xml", "<ItemDatabase><Data><ItemEntry></Data></ItemDatabase>");
}

// ---- pictures ----

struct SpngFree {
  void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// A PNG of the given layout over pixel bytes in PNG's own row format (packed samples, big-endian 16 bits).
Bytes png(std::uint32_t width, std::uint32_t height, std::uint8_t colorType, std::uint8_t bitDepth, bool interlaced,
          const spng_plte* palette = nullptr, const spng_trns* transparency = nullptr) {
  // The context is freed on the normal return. It must be told to encode to a buffer before
  // encoding starts, or there is no buffer to fetch at the end.
  std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = width;
  ihdr.height = height;
  ihdr.bit_depth = bitDepth;
  ihdr.color_type = colorType;
  ihdr.interlace_method = interlaced ? SPNG_INTERLACE_ADAM7 : SPNG_INTERLACE_NONE;
  if (int err = spng_set_ihdr(ctx.get(), &ihdr); err != 0) die(std::string("PNG header: ") + spng_strerror(err));
  spng_plte entries{};
  if (palette != nullptr) {
    // A palette may not hold more entries than the bit depth can index.
    entries = *palette;
    // The shared palette has 16 entries: at 2 bits the copy is cut to min(16, 4) = 4, at 8 bits it
    // keeps min(16, 256) = 16. The caller's palette is not changed.
    entries.n_entries = std::min<std::uint32_t>(entries.n_entries, 1u << bitDepth);
    if (int err = spng_set_plte(ctx.get(), &entries); err != 0) die(std::string("PNG palette: ") + spng_strerror(err));
  }
  if (transparency != nullptr) {
    // The cast is needed because the setter takes a pointer to non-const.
    if (int err = spng_set_trns(ctx.get(), const_cast<spng_trns*>(transparency)); err != 0) {
      die(std::string("PNG transparency: ") + spng_strerror(err));
    }
  }

  const std::uint32_t channels = colorType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA   ? 4
                                 : colorType == SPNG_COLOR_TYPE_TRUECOLOR       ? 3
                                 : colorType == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ? 2
                                                                                : 1;
  // Rows are rounded up to whole bytes: 13 grey pixels of 1 bit take (13 + 7) / 8 = 2 bytes, and 9
  // RGB pixels of 16 bits take (432 + 7) / 8 = 54. The encoder expects exactly rowBytes * height
  // bytes, so this must agree with the header set above.
  const std::size_t rowBytes = (std::size_t{width} * channels * bitDepth + 7) / 8;
  Bytes pixels(rowBytes * height);
  // A repeatable pattern instead of random bytes. i / rowBytes is the row number, so each row is
  // shifted by a further 11; the first row starts 0, 37, 74, 111, and larger values wrap at 256.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37 + i / rowBytes * 11);
  if (palette != nullptr) {
    // Keep indices inside the palette.
    const std::uint8_t mask = static_cast<std::uint8_t>(bitDepth == 8 ? 0x0f : 0x55);
    // At 8 bits the mask leaves 0 to 15, the 16 entries of the palette: byte 37 becomes index 5.
    // Otherwise it clears the upper bit of each 2-bit index, so just 0 and 1 occur: byte 37
    // becomes the indices 0, 0, 1, 1. A palette of another size or depth needs another mask.
    for (auto& byte : pixels) byte &= mask;
  }
  // SPNG_FMT_PNG says the pixels are already in the layout of the header, so nothing is converted.
  // Finalizing writes the end chunk; without it the file would be incomplete.
  if (int err = spng_encode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
      err != 0) {
    die(std::string("PNG encoding: ") + spng_strerror(err));
  }
  std::size_t length = 0;
  int err = 0;
  // The buffer now belongs to the caller and came from malloc, so it is copied into bytes and
  // released with std::free, not by the context.
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &err);
  if (buffer == nullptr) die(std::string("PNG buffer: ") + spng_strerror(err));
  Bytes bytes(static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + length);
  std::free(buffer);
  return bytes;
}

// Compresses patterned pixels at quality 75. The channel count comes from the pixel format (1 for
// grey, 3 for RGB, 4 for CMYK), so the buffer fits whatever format is passed; the subsampling has
// to suit the format, as the grey seed does with TJSAMP_GRAY.
Bytes jpeg(int width, int height, int pixelFormat, int subsampling, int flags) {
  const int channels = tjPixelSize[pixelFormat];
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * channels));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 13 * 29);
  tjhandle tj = tjInitCompress();
  // A null pointer and size 0 make the library allocate the output itself. That is why it is
  // released with tjFree, and only after the bytes have been copied.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  if (tjCompress2(tj, pixels.data(), width, 0, height, pixelFormat, &out, &size, subsampling, 75, flags) != 0) {
    die(std::string("JPEG encoding: ") + tjGetErrorStr2(tj));
  }
  Bytes bytes(out, out + size);
  tjFree(out);
  tjDestroy(tj);
  return bytes;
}

// The JPEG with an EXIF segment after its JFIF segment, as cameras write it: a big-endian TIFF block whose first IFD
// holds the orientation (a quarter turn clockwise).
Bytes withExifOrientation(const Bytes& jpeg) {
  const Bytes exif{0xFF, 0xE1, 0x00, 0x22, 'E',  'x',  'i',  'f',  0,    0,    'M',  'M',
                   0x00, 0x2A, 0x00, 0x00, 0x00, 0x08, 0x00, 0x01, 0x01, 0x12, 0x00, 0x03,
                   0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  // Finds the end of the first segment. Two bytes of start marker and two of segment marker come
  // first, then a big-endian length that counts its own two bytes, so the segment ends at 4 +
  // length: for a length of 16, at is 20. This needs a JPEG whose first segment directly follows
  // the start marker, as the encoder above writes it.
  const std::size_t at = 4 + ((static_cast<std::size_t>(jpeg[4]) << 8) | jpeg[5]);
  Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(at));
  out.insert(out.end(), exif.begin(), exif.end());
  out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
  return out;
}

// Each seed pairs a different pixel layout with a small odd size. 13 pixels of 1 bit leave the
// last byte of a row partly used, and 9 x 9 and 10 x 10 interlaced do not fill whole 8 x 8 tiles,
// so the decoder's edge handling is reached as well.
void pictures(const fs::path& out) {
  writeFile(out / "rgba8.png", png(4, 4, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, false));
  writeFile(out / "rgb16-adam7.png", png(9, 9, SPNG_COLOR_TYPE_TRUECOLOR, 16, true));
  writeFile(out / "gray1.png", png(13, 3, SPNG_COLOR_TYPE_GRAYSCALE, 1, false));
  writeFile(out / "gray-alpha16.png", png(3, 3, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 16, false));
  spng_plte palette{};
  palette.n_entries = 16;
  // The factors keep every sample within a byte: entry 15 is (240, 15, 75), entry 3 is (48, 207,
  // 15).
  for (std::uint32_t i = 0; i < palette.n_entries; ++i) {
    palette.entries[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 16),
                          static_cast<std::uint8_t>(i * 5), 255};
  }
  // Alpha for the first three entries; PNG treats later ones as opaque. Since png masks 2-bit
  // indices to 0 and 1, the alphas that show in palette2-trns.png are 0 and 128.
  spng_trns paletteAlpha{};
  paletteAlpha.n_type3_entries = 3;
  paletteAlpha.type3_alpha[0] = 0;
  paletteAlpha.type3_alpha[1] = 128;
  paletteAlpha.type3_alpha[2] = 255;
  writeFile(out / "palette2-trns.png", png(5, 3, SPNG_COLOR_TYPE_INDEXED, 2, false, &palette, &paletteAlpha));
  writeFile(out / "palette8-adam7.png", png(10, 10, SPNG_COLOR_TYPE_INDEXED, 8, true, &palette));
  // For truecolour, PNG transparency is a single colour key and not a table per entry, so other
  // fields of the same structure are filled.
  spng_trns colourKey{};
  colourKey.red = 37;
  colourKey.green = 74;
  colourKey.blue = 111;
  writeFile(out / "rgb8-trns.png", png(6, 2, SPNG_COLOR_TYPE_TRUECOLOR, 8, false, nullptr, &colourKey));

  writeFile(out / "baseline-444.jpg", jpeg(16, 16, TJPF_RGB, TJSAMP_444, 0));
  // 4:2:0 works in blocks of 16 x 16 pixels, so 17 x 9 needs a second block for one column and
  // leaves both partly empty.
  writeFile(out / "baseline-420.jpg", jpeg(17, 9, TJPF_RGB, TJSAMP_420, 0));
  writeFile(out / "gray.jpg", jpeg(8, 8, TJPF_GRAY, TJSAMP_GRAY, 0));
  writeFile(out / "progressive-422.jpg", jpeg(24, 8, TJPF_RGB, TJSAMP_422, TJFLAG_PROGRESSIVE));
  writeFile(out / "cmyk-440.jpg", jpeg(8, 16, TJPF_CMYK, TJSAMP_440, 0));
  writeFile(out / "exif-orientation.jpg", withExifOrientation(jpeg(12, 8, TJPF_RGB, TJSAMP_444, 0)));
  writeFile(out / "not-a-picture.txt", std::string("GIF89a"));
}

// ---- JSON catalogs ----

void catalogs(const fs::path& out) {
  // The element {} has no field at all. The catalogs below add further irregular shapes: an
  // unknown id field, a repeated name, a category in another case, a number where a text is usual,
  // and a list of plain strings instead of objects.
  writeFile(out / "bgimages.json", std::string(R"({"BG_IMAGES":[{"image":"bg1.png"},{"image":"bg2.jpg"},{}]})"));
  writeFile(out / "stickercategory.json",
            std::string(R"({"STICKERS_IMAGES":[{"name":"Love","id":1},{"name":"Love"},{"name":"Birthday"}]})"));
  writeFile(out / "stickercontent.json", std::string(R"({"STICKERS_CAT_IMAGE":[{"category":"Love","image":"s1.png"},)"
                                                     R"({"category":"love","image":"s2.png"}]})"));
  writeFile(out / "fontcontents.json",
            std::string(R"({"FONT_CONTENT":[{"android_asset":"Lobster.zip"},{"android_asset":7}]})"));
  writeFile(out / "seperatecolor.json", std::string(R"({"BG_IMAGES":["#FF0000,#00FF00","red, blue","#12345678"]})"));
  // An ordinary literal, not a raw one: C++ must turn \xc3\xa9 into two raw UTF-8 bytes, while the
  // doubled backslashes leave the escapes for the JSON reader. The two long integers are the
  // largest unsigned and the smallest signed 64-bit values, where a reader has to choose its
  // number type.
  writeFile(out / "values.json",
            std::string("{\"a\":[1,-0,2.5e-3,1E+300,18446744073709551615,-9223372036854775808,true,false,null],"
                        "\"b\":\"\\u00e9\\ud83d\\ude00\\n\\\"\",\"c\":{\"d\":[[],{}]},\"\xc3\xa9\":\"\"}\n"));
  // Stops after a comma inside the array, so the text ends where another element is expected.
  writeFile(out / "truncated.json", std::string(R"({"BG_IMAGES":[{"image":"bg1.png"},)"));
}

// ---- the encrypted font catalog ----

void envelopes(const fs::path& out) {
  // The key is derived just as the envelope target derives its own. If the two differed, the valid
  // seeds would fail at decryption and not reach the JSON step.
  const Aes256Cbc::Key key = Sha256::digest(std::string_view(Const::kDefaultCatalogPassPhrase));
  const Aes256Cbc::Iv iv{};
  const std::string catalog =
      R"({"FONT_CONTENT":[{"android_asset":"Lobster.zip"},{"android_asset":"DancingScript.zip"}]})";
  const std::string envelope = Base64::encode(Aes256Cbc::encrypt(asBytes(catalog), key, iv, "seed"));
  writeFile(out / "fontcontents.json", envelope + "\n");
  std::string wrapped;
  // Breaks the text into lines of at most 76 characters. The catalog of 88 bytes is padded to 96
  // and encodes to 128 characters, giving lines of 76 and 52; substr shortens the last one by
  // itself, and it gets a CR LF too.
  for (std::size_t i = 0; i < envelope.size(); i += 76) wrapped += envelope.substr(i, 76) + "\r\n";
  writeFile(out / "wrapped.txt", wrapped);
  // Two bytes of text are padded to a single 16-byte block, the smallest cipher text there is. Its
  // JSON is an array, not the object the font list looks up.
  writeFile(out / "one-block.txt", Base64::encode(Aes256Cbc::encrypt(asBytes(std::string("[]")), key, iv, "seed")));
  // Still well-formed Base64 and whole blocks, so the first step accepts it and trouble can only
  // show from decryption on.
  writeFile(out / "wrong-key.txt",
            Base64::encode(Aes256Cbc::encrypt(asBytes(catalog), Sha256::digest(std::string_view("0000000000000000")),
                                              iv, "seed")));
  writeFile(out / "plain-json.txt", catalog);
  // Two Base64 characters carry 12 bits for one byte. The four bits left over are not zero here,
  // so encoding the decoded byte would not give this text back.
  writeFile(out / "stray-bits.txt", std::string("QR=="));
}

// ---- zip packages ----

struct ZipEntry {
  std::string name;
  std::string content;
  bool deflate = true;
  zip_uint32_t unixMode = 0;  // 0: no Unix attributes
  bool folder = false;
};

void zipFile(const fs::path& path, const std::vector<ZipEntry>& entries) {
  fs::create_directories(path.parent_path());
  int code = 0;
  // Truncating drops the entries of an earlier archive at the same path; without it a second run
  // would meet its own old entries.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (archive == nullptr) die("cannot create " + path.string());
  for (const ZipEntry& entry : entries) {
    zip_int64_t index = -1;
    if (entry.folder) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The last argument 0 means libzip borrows the content and does not free it. The bytes are
      // read when the archive is closed, so entries must stay alive and unchanged until zip_close
      // returns.
      zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
      index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
      // A successful add hands the source over to the archive; only after a failed one does it
      // still belong to this function.
      if (index < 0) zip_source_free(source);
    }
    if (index < 0) die("cannot add " + entry.name + ": " + zip_strerror(archive));
    const auto at = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive, at, entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 9);
    zip_file_set_mtime(archive, at, 946684800, 0);  // 2000-01-01, for identical output on every run
    // Unix readers look for the mode in the upper 16 bits of the external attributes, hence the
    // shift. Its type bits are what make an entry a folder (0040755), a regular file (0100644) or
    // a symbolic link (0120777).
    if (entry.unixMode != 0) zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, entry.unixMode << 16);
  }
  // The archive is written at this point, so a write error shows here and not while adding
  // entries.
  if (zip_close(archive) != 0) die("cannot write " + path.string() + ": " + zip_strerror(archive));
}

// Sets the "encrypted" flag of every local and central header in the archive file.
void markEncrypted(const fs::path& path) {
  std::string bytes = readWholeText(path);
  // Tries every offset, as header positions are not parsed. The flag byte lies 6 bytes into a
  // local header and 8 into a central one, and at + 10 <= size keeps both inside the string. Bytes
  // in an entry's content that equal a signature would be changed too, so the caller uses a stored
  // XML entry, whose text holds none.
  for (std::size_t at = 0; at + 10 <= bytes.size(); ++at) {
    if (bytes.compare(at, 4, "PK\x03\x04") == 0) bytes[at + 6] = static_cast<char>(bytes[at + 6] | 1);
    if (bytes.compare(at, 4, "PK\x01\x02") == 0) bytes[at + 8] = static_cast<char>(bytes[at + 8] | 1);
  }
  writeFile(path, bytes);
}

void packages(const fs::path& out) {
  const std::string document = writeItemDatabaseXml(ItemDatabase{{ItemEntry{}}});
  // Mixes the kinds of entry a package can have: deflated and stored files, a folder of its own,
  // and entries with and without a Unix mode. The folder fonts has no entry, so it is known just
  // from the path of its file.
  zipFile(out / "package.zip", {{"item_data.xml", document},
                                {"pictures/", "", false, 0040755, true},
                                {"pictures/bg.png", std::string(64, 'x'), false, 0100644},
                                {"fonts/Lobster.ttf", "not really a font, but compressible compressible"}});
  // libzip writes no file for an archive without entries: the end record alone is one.
  writeFile(out / "empty.zip", std::string("PK\x05\x06") + std::string(18, '\0'));
  // For a link, the content is the path it points to. Together with the next two seeds it gives
  // the extractor names it cannot simply create: a link, a path leading above the target folder,
  // and a name needed as both file and folder.
  zipFile(out / "symlink.zip", {{"link", "/etc/passwd", false, 0120777}});
  zipFile(out / "climbs-out.zip", {{"../outside.txt", "x", false}});
  zipFile(out / "file-and-folder.zip", {{"a", "file"}, {"a/b", "below"}});
  // An entry marked encrypted (flag bit 0 in its local and central headers). Real encryption would add random salt
  // and change the file on every run; the extractor refuses the entry on the mark alone.
  zipFile(out / "encrypted.zip", {{"item_data.xml", document, false}});
  // Must follow zipFile, since it rewrites the finished archive in place.
  markEncrypted(out / "encrypted.zip");
}

// ---- screen descriptions ----

void screens(const fs::path& out) {
  // Covers the value forms in attributes: pairs and triples of numbers, colours with and without
  // alpha, booleans, escaped quotes, and lists written both with commas and as a bracketed array.
  writeFile(out / "nodes.xml", std::string(R"x(<screen>
  <node name="Home" anchorMin="0,0" anchorMax="1,1" sizeDelta="0,0" pivot="0,1" raycastTarget="true">
    <node name="Title" anchoredPosition="10,-20" sizeDelta="300,80" localScale="2,2,1" localEulerAngles="0,0,45">
      <Label text="Hello, &quot;you&quot;" color="#FF000080" size="42" weight="1.5" bold="true" offset="3,4"
             turn="1,2,3" palette="#FF0000,#00FF00FF" pictures='["a.png", "b.png"]'/>
    </node>
  </node>
  <node name="Editing" active="false"/>
</screen>
)x"));
  // The paths come in absolute, relative, "." and ".." forms. ../Stack/T1 goes from Controls up to
  // Panel and down again, and both it and /Later/Deep name nodes declared further down, so they
  // cannot be resolved while reading in order. In clicked, a semicolon separates two calls, and
  // the commas inside quotes belong to an argument; changed names a method without arguments.
  writeFile(out / "references.xml", std::string(R"x(<screen>
  <node name="Panel">
    <node name="Controls">
      <Holder target="/Later/Deep" label="../Stack/T1" items="., .., ../Stack/T0, /Panel"
              labels="../Stack/T0,../Stack/T1"
              clicked='/Panel/Stack/T0:Label.setText("a, b");
                       ../Stack/T1:Label.paint(#FF0000, "#00FF00,#0000FF", 0.5, true)'
              changed="/Panel/Stack/T1:Label.resize"/>
    </node>
    <node name="Stack">
      <node name="T0"><Label text="zero"/></node>
      <node name="T1"><Label text="one"/></node>
    </node>
  </node>
  <node name="Later"><node name="Deep"/></node>
</screen>
)x"));
  writeFile(out / "includes.xml", std::string(R"x(<screen>
  <include file="part.xml"/>
  <node name="Host"><include file="panels/panel.xml"/></node>
</screen>
)x"));
  writeFile(out / "include-cycle.xml", std::string(R"x(<screen><include file="loop.xml"/></screen>)x"));
  writeFile(out / "include-outside.xml", std::string(R"x(<screen><include file="../../etc/passwd"/></screen>)x"));
  // The attribute is txt, where nodes.xml uses text.
  writeFile(out / "unknown-field.xml", std::string(R"x(<screen><node name="A"><Label txt="x"/></node></screen>)x"));
  // The x in the raw literal's delimiter is needed here: the text contains a closing bracket
  // followed by a quote, which would end a plain raw literal early.
  writeFile(out / "bad-binding.xml", std::string(R"x(<screen><node name="A"><Label/>)x"
                                                 R"x(<Holder clicked="/A:Label.resize(1, 2)"/></node></screen>)x"));
}

}  // namespace

}  // namespace letrova

// A wrong call returns 2, a failed write or encoding ends with 1 through die, so a script can tell
// them apart.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: letrova-fuzz-corpus OUTPUT_FOLDER\n");
    return 2;
  }
  using namespace letrova;
  const std::filesystem::path out = argv[1];
  // One subfolder per input format. This also keeps the plain json/fontcontents.json apart from
  // the encrypted envelope/fontcontents.json. The calls do not depend on each other, but a failure
  // in one stops those after it.
  documents(out / "document");
  pictures(out / "picture");
  catalogs(out / "json");
  envelopes(out / "envelope");
  packages(out / "zip");
  screens(out / "screen");
  return 0;
}
