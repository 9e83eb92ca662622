#include "platform/net/DownloadHandler.h"
#include "platform/net/DownloadHandlerBuffer.h"

#include <gtest/gtest.h>

#include <limits>

namespace letrova {
namespace {

TEST(DownloadHandlerBufferTest, AnAnnouncedLengthIsOnlyAHint) {
  DownloadHandlerBuffer buffer;
  // A server may announce anything; the handler must not try to hold it up front.
  EXPECT_NO_THROW(buffer.ReceiveContentLength(std::numeric_limits<uint64_t>::max() / 2));
  EXPECT_EQ(buffer.GetProgress(), 0.0f);

  DownloadHandlerBuffer small;
  small.ReceiveContentLength(8);
  const uint8_t bytes[] = {'a', 'b', 'c', 'd'};
  // Four of the eight announced bytes give 0.5; the same four again fill it, and the text holds
  // both pieces in order.
  EXPECT_TRUE(small.ReceiveData(bytes, 4));
  EXPECT_FLOAT_EQ(small.GetProgress(), 0.5f);
  EXPECT_TRUE(small.ReceiveData(bytes, 4));
  small.CompleteContent();
  EXPECT_EQ(small.text(), "abcdabcd");
  EXPECT_FLOAT_EQ(small.GetProgress(), 1.0f);
}

TEST(DownloadHandlerBufferTest, AReceiveBufferHoldsAtLeastOneByte) {
  EXPECT_THROW(DownloadHandler(std::vector<uint8_t>{}), std::invalid_argument);
  DownloadHandler handler(std::vector<uint8_t>(65536));
  EXPECT_EQ(handler.receiveBuffer().size(), 65536u);
  EXPECT_TRUE(handler.GetData().empty());
  // A buffer of the handler's own: the same bounds, refused before anything is allocated.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1} << 40}) {
    EXPECT_THROW(DownloadHandler{size}, std::invalid_argument) << size;
  }
  DownloadHandler own(std::size_t{3000});
  EXPECT_EQ(own.receiveBuffer().size(), 3000u);
}

}  // namespace
}  // namespace letrova
