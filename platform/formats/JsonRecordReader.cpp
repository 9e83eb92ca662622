#include "platform/formats/JsonRecordReader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/formats/JsonReader.h"

namespace letrova {

namespace {

// The library's events turned into records. Depths count the open containers: the document's object is 1, the
// array under key 2, an element 3; anything deeper is skipped.
class RecordEvents : public nlohmann::json_sax<Json> {
 public:
  RecordEvents(std::string_view text, std::string_view source, std::string_view key,
               const std::vector<std::string>& fields, JsonRecordReader::Sink& sink)
      : m_text(text), m_source(source), m_key(key), m_fields(fields), m_sink(sink), m_values(fields.size()) {}

  bool null() override { return scalar({}); }
  bool boolean(bool value) override { return scalar(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return wanted() ? scalar(std::to_string(value)) : scalar({}); }
  bool number_unsigned(number_unsigned_t value) override {
    return wanted() ? scalar(std::to_string(value)) : scalar({});
  }
  // As Json would write the number (its shortest form, "1.5" for "1.50"), not as the text has it.
  bool number_float(number_float_t value, const string_t&) override {
    return wanted() ? scalar(Json(value).dump()) : scalar({});
  }
  bool string(string_t& value) override { return wanted() ? scalar(std::move(value)) : scalar({}); }
  bool binary(binary_t&) override { return scalar({}); }

  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& name) override {
    if (m_depth == 1 && m_topIsObject) {
      m_inKey = name == m_key;
      if (m_inKey && m_seenKey) m_sink.restart();
      m_seenKey = m_seenKey || m_inKey;
    } else if (m_inArray && m_depth == 3 && m_elementIsObject) {
      const auto at = std::find(m_fields.begin(), m_fields.end(), name);
      m_field = at == m_fields.end() ? -1 : static_cast<int>(at - m_fields.begin());
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    throw JsonReader::errorOf(error, m_text, m_source);
  }

 private:
  // A field of the element being read is next.
  bool wanted() const { return m_inArray && m_depth == 3 && m_elementIsObject && m_field >= 0; }

  bool scalar(std::string text) {
    if (wanted()) m_values[static_cast<std::size_t>(m_field)] = std::move(text);
    // A scalar element: a record of empty fields.
    if (m_inArray && m_depth == 2) return deliver();
    return true;
  }

  bool open(bool object) {
    if (m_depth == 0) m_topIsObject = object;
    if (!object && m_depth == 1 && m_topIsObject && m_inKey) m_inArray = true;
    if (m_inArray && m_depth == 2) m_elementIsObject = object;
    // A field holding an object or an array reads as empty.
    if (wanted()) m_values[static_cast<std::size_t>(m_field)].clear();
    ++m_depth;
    return true;
  }

  bool close() {
    --m_depth;
    if (m_inArray && m_depth == 2) return deliver();
    if (m_inArray && m_depth == 1) m_inArray = false;
    return true;
  }

  bool deliver() {
    const bool more = m_sink.record(m_values);
    for (std::string& value : m_values) value.clear();
    m_field = -1;
    return more;
  }

  std::string_view m_text;
  std::string_view m_source;
  std::string_view m_key;
  const std::vector<std::string>& m_fields;
  JsonRecordReader::Sink& m_sink;
  std::vector<std::string> m_values;
  int m_depth = 0;
  bool m_topIsObject = false;
  bool m_inKey = false;  // the document's member being read is key
  bool m_seenKey = false;
  bool m_inArray = false;  // inside the array under key
  bool m_elementIsObject = false;
  int m_field = -1;  // the field of the element whose value is next, or -1
};

}  // namespace

bool JsonRecordReader::read(std::string_view text, std::string_view source, std::string_view key,
                            const std::vector<std::string>& fields, Sink& sink) {
  RecordEvents events(text, source, key, fields, sink);
  return Json::sax_parse(text.begin(), text.end(), &events);
}

}  // namespace letrova
