/*
 * Wraps an OpenSSL digest context. The constructor allocates and starts it, Update feeds bytes,
 * and Finish yields the 32-byte digest and then restarts the context for reuse. Hex and Sha256Hex
 * turn digests into lower-case text.
 */
#include "platform/Sha256.h"

#include <openssl/evp.h>

#include "platform/PrinterError.h"

namespace talbreno::platform {
namespace {

void Start(evp_md_ctx_st* context) {
  // A null context means EVP_MD_CTX_new failed.
  if (context == nullptr || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) {
    throw PrinterError("cannot start a SHA-256");
  }
}

}  // namespace

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  try {
    Start(context_);
  } catch (...) {
    // The destructor does not run when the constructor throws, so the context is freed here.
    EVP_MD_CTX_free(context_);
    throw;
  }
}

Sha256::~Sha256() {
  EVP_MD_CTX_free(context_);
}

void Sha256::Update(std::string_view bytes) {
  if (EVP_DigestUpdate(context_, bytes.data(), bytes.size()) != 1) {
    throw PrinterError("cannot compute a SHA-256");
  }
}

Sha256::Digest Sha256::Finish() {
  Digest digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_, digest.data(), &length) != 1 || length != digest.size()) {
    throw PrinterError("cannot compute a SHA-256");
  }
  Start(context_);
  return digest;
}

std::string Hex(const Sha256::Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) {
    // High half first: byte 0xa5 gives "a5".
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

std::string Sha256Hex(std::string_view bytes) {
  Sha256 sum;
  sum.Update(bytes);
  return Hex(sum.Finish());
}

}  // namespace talbreno::platform
