/*
 * Fills one reusable row of the creations list with a file's date label and thumbnail. setData()
 * shows a thumbnail the list has kept, or else marks the row as pending; onShown() turns that mark
 * into a loading task, so rows never shown load nothing. Because a row can change files while a
 * task runs, newFilePath says what the row shows now and m_loading what is being fetched, and the
 * task compares its own path with both when it resumes. A tap decodes the full picture separately.
 */
#include "export/CreationImageData.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <filesystem>
#include <vector>

#include "export/MyCreation.h"
#include "platform/device/DeviceServices.h"
#include "platform/gfx/Texture.h"
#include "platform/scene/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/views/ImageView.h"
#include "platform/views/TextView.h"
#include "platform/workers/WorkerPool.h"

namespace letrova {

namespace fs = std::filesystem;

std::string CreationImageData::dateLabel(const std::string& fileName) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::string stem = fs::path(fileName).stem().string();
  // The saved pictures' names: "Letrova", the local time of the save in seven numbers, maybe followed by the
  // number the album gave a second picture of the same millisecond.
  std::vector<std::string> parts;
  // Empty pieces are kept, so a doubled underscore yields an empty part that is refused below. For
  // the last piece "to" is npos, and substr cuts the oversized length at the end of the string.
  for (std::size_t from = 0;;) {
    const std::size_t to = stem.find('_', from);
    parts.push_back(stem.substr(from, to - from));
    if (to == std::string::npos) break;
    from = to + 1;
  }
  static constexpr std::size_t kDigits[] = {4, 2, 2, 2, 2, 2, 3};
  // Eight parts are the prefix and seven numbers; a ninth is the album's number.
  if (parts.size() < 8 || parts.size() > 9 || parts[0] != "Letrova") return stem;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    // The digit and length checks keep the std::stoi calls below from throwing. The ninth part may
    // have any length, as it is never converted.
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return stem;
    if (i <= 7 && part.size() != kDigits[i - 1]) return stem;
  }
  const int month = std::stoi(parts[2]);
  // Guards the index into kMonths: "03" picks entry 2, "Mar", while "00" or "13" falls back to the
  // plain name.
  if (month < 1 || month > 12) return stem;
  return std::to_string(std::stoi(parts[3])) + " " + kMonths[month - 1] + " " + parts[1] + ", " + parts[4] + ":" +
         parts[5];
}

void CreationImageData::setData(const std::string& filePath, MyCreation& scrript) {
  scrpt = &scrript;
  newFilePath = filePath;
  if (label) label->setText(dateLabel(fs::path(filePath).filename().string()));
  // A kept entry may hold a null picture, meaning the file already failed to load; show() then
  // puts up the broken mark without another try.
  if (const std::optional<gfx::TexturePtr> kept = scrript.keptThumbnail(filePath)) {
    m_pending = false;
    show(*kept);
    return;
  }
  // Neither a picture nor the mark until the thumbnail comes.
  if (image) {
    image->setTexture(nullptr);
    image->node().setActive(false);
  }
  if (brokenMark) brokenMark->setActive(false);
  // Happens when a row goes from A to a kept B and back to A while A is still loading: the running
  // task will find its path current again and show the result.
  if (m_loading == filePath) return;  // already on its way
  // A row scrolled past: its picture is not needed now.
  if (!m_loading.empty()) m_job.cancel();
  m_loading.clear();
  // Set before the isShown() check, because onShown() does nothing without it. A hidden row keeps
  // the flag until it appears.
  m_pending = true;
  if (isShown()) onShown();
}

// Clearing the flag first means one request per setData(), however often the row is hidden and
// shown again.
void CreationImageData::onShown() {
  if (!m_pending || !scrpt) return;
  m_pending = false;
  m_loading = newFilePath;
  m_task = startTask(loadThumbnail(newFilePath), "creation thumbnail");
}

Task CreationImageData::loadThumbnail(std::string path) {
  MyCreation* list = scrpt.get();
  if (!list) co_return;
  WorkerJob<gfx::TexturePtr> job = list->requestThumbnail(path);
  // Stored so that setData() can cancel the job while this task is waiting for it.
  m_job = job;
  gfx::TexturePtr thumbnail;
  try {
    thumbnail = co_await job;
  } catch (const JobCancelled&) {
    // A cancelled job is not a broken file: nothing is kept, so the thumbnail can be requested
    // again later.
    co_return;
  } catch (const std::exception& error) {
    // Execution continues with a null thumbnail, which is then kept and shown as broken like any
    // other result.
    scene().log().info(std::string("creations: ") + error.what() + "; the item shows a broken picture");
  }
  // Cleared only if it is still this task's path; a newer load may have put its own there.
  if (m_loading == path) m_loading.clear();
  // Read again because the list may have gone away during the wait.
  list = scrpt.get();
  if (list) list->keepThumbnail(path, thumbnail);
  // The row may show another file by now (the list reused it while the thumbnail was made).
  if (newFilePath == path) show(thumbnail);
}

// Switches picture and mark in opposite directions, so the two are not visible together; either
// view may be unset.
void CreationImageData::show(const gfx::TexturePtr& thumbnail) {
  if (image) {
    image->setTexture(thumbnail);
    image->node().setActive(thumbnail != nullptr);
  }
  if (brokenMark) brokenMark->setActive(thumbnail == nullptr);
}

// Also false while a thumbnail is still on its way, since setData() clears the texture first.
bool CreationImageData::hasPicture() const { return image && image->texture() != nullptr; }

void CreationImageData::checkImage() {
  if (!scrpt) return;
  gfx::TexturePtr whole;
  try {
    // Loaded without a size limit, unlike the row's thumbnail, and before the preview opens, so a
    // file that fails leaves the list as it is.
    whole = gfx::Texture::loadFile(fs::absolute(newFilePath));
  } catch (const std::exception& error) {
    scene().log().info(std::string("creations: ") + error.what() + "; no preview");
    scene().services().require<DeviceServices>().toast->show("This picture cannot be opened.");
    return;
  }
  scrpt->openPreview(std::move(whole), newFilePath);
}

void CreationImageData::bind(ClassBuilder<CreationImageData>& b) {
  b.field("image", &CreationImageData::image);
  b.field("brokenMark", &CreationImageData::brokenMark);
  b.field("label", &CreationImageData::label);
  b.field("scrpt", &CreationImageData::scrpt);
  b.field("newFilePath", &CreationImageData::newFilePath);
  b.operation("checkImage", &CreationImageData::checkImage);
}

}  // namespace letrova
