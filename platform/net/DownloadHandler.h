#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace letrova {

// The body sink of an HttpRequest: the extensible base of every body handler. Subclasses override the five slots.
//
// The client copies the body piece by piece into the handler's receive buffer, never more than the buffer holds at a
// time, and hands each piece over with ReceiveData; the handler never sees the whole body at once unless it keeps it.
// All calls come from HttpClient::pump(), on the UI thread (CompleteContent possibly on a worker while the pump waits:
// see completesOnAnyThread), in this order for one request:
//   ReceiveContentLength(n)  at most once, before the first piece, and only when the server announced a length
//                            (a chunked body announces none);
//   ReceiveData(data, n)     zero or more times; n >= 1 and data points into the receive buffer;
//   CompleteContent()        exactly once, after the last piece, and only when the body is the resource itself:
//                            no network error and a 2xx status (or a local read, which has no status).
// On a failure (connection refused or dropped, body shorter than announced or over the request's limit, a stall,
// abort, ReceiveData refusing, HTTP status of 400 or more, a final 1xx or 3xx answer) the handler has seen
// ReceiveContentLength and the pieces that arrived, then nothing more: no CompleteContent and no further call. The body
// of an error status is delivered like any other. The owner learns of the failure from the request's flags when it
// completes and cleans up there (a file sink deletes its partial file).
class DownloadHandler {
 public:
  // Takes over the receive buffer the caller allocated; its size (1 byte to 2 GiB) caps each piece handed over.
  // Throws std::invalid_argument for an empty buffer.
  explicit DownloadHandler(std::vector<uint8_t> receiveBuffer);
  // A receive buffer of the given size (1 byte to 2 GiB), left unfilled: every piece is copied in before it is read,
  // and a burst of downloads does not pay for clearing a buffer each. Throws std::invalid_argument for 0.
  explicit DownloadHandler(std::size_t receiveBufferSize);
  virtual ~DownloadHandler();

  DownloadHandler(const DownloadHandler&) = delete;
  DownloadHandler& operator=(const DownloadHandler&) = delete;

  // The bytes the handler holds; the base and streaming sinks hold none and return an empty span.
  virtual std::span<const uint8_t> GetData() const;
  // One piece of the body; returning false stops the transfer, which then ends with a network error.
  virtual bool ReceiveData(const uint8_t* data, int length);
  // Progress from 0 to 1 that the request reports as its download progress; the base reports 0.
  virtual float GetProgress() const;
  // Called once when the whole body has arrived and the request succeeded.
  virtual void CompleteContent();
  // Called with the body length the server announced, when the response headers have arrived.
  virtual void ReceiveContentLength(uint64_t length);
  // True when CompleteContent touches nothing but this handler (a picture decoded from the body), so that the
  // client may run it on a worker thread, beside other such handlers of the same pump; the pump still waits for it
  // and the completion callback still runs on the UI thread. The base says false.
  virtual bool completesOnAnyThread() const { return false; }

  // The buffer the client copies each piece into before ReceiveData.
  std::span<uint8_t> receiveBuffer() { return m_receiveBuffer; }

 private:
  static void checkReceiveBufferSize(std::size_t size);

  std::vector<uint8_t> m_givenBuffer;     // the caller's, when it gave one
  std::unique_ptr<uint8_t[]> m_ownBuffer;  // else this handler's own
  std::span<uint8_t> m_receiveBuffer;     // whichever of the two it is
};

}  // namespace letrova
