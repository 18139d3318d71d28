#pragma once
// Views registered with the record document. The document tells them what
// changed by its notices (doc_messages.h), sent synchronously in
// registration order; it never calls a view otherwise. A view changes the
// document through the document's commands.

#include <cstdint>

class IDocumentView {
 public:
  virtual ~IDocumentView() = default;
  // Handles one notice; the result is the handler's.
  virtual std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam,
                                         std::int64_t lParam) = 0;
};
