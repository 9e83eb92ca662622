#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/formats/Bytes.h"

namespace letrova {

// Whole-file reading and writing. Every failure is an IoError naming the path and the system's reason.

// The whole content of the file at path.
Bytes readWholeFile(const std::filesystem::path& path);

// The whole content of the file at path as text, byte for byte.
std::string readWholeText(const std::filesystem::path& path);

// Creates or truncates the file at path and writes bytes into it. A failure part-way can leave a partial file; use
// atomicReplace where a reader must see either the old or the new content.
void writeWholeFile(const std::filesystem::path& path, ByteView bytes);

// Replaces the file at path with bytes so that a reader sees either the old content or the new one, never a mix:
// writes a temporary file in the same folder, flushes it to the disk and renames it over path. On failure the old
// file is untouched and the temporary file is removed. A new file gets mode 0644; a replaced one keeps its mode.
void atomicReplace(const std::filesystem::path& path, ByteView bytes);

// Writes bytes as a new file at path, atomically as atomicReplace does, but never over an existing file: returns
// false, and leaves both the existing file and the folder as they were, when the name is taken (also when two
// writers race for it). Mode 0644.
[[nodiscard]] bool atomicCreate(const std::filesystem::path& path, ByteView bytes);

// Flushes the content of the file at path to the disk (fsync), so that it survives a power cut once this returns.
void flushFile(const std::filesystem::path& path);

// Flushes the entries of the folder at path (the names of the files in it, renames into it) to the disk.
void flushFolder(const std::filesystem::path& path);

// Tests watch the flushes through this: it is called with the path after each flush made by this file's functions
// (files and folders alike). An empty function stops watching.
void setDiskFlushObserver(std::function<void(const std::filesystem::path&)> observer);

}  // namespace letrova
