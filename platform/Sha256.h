#pragma once

#include <array>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace talbreno::platform {

// A SHA-256 fed piece by piece, as a document is written: OpenSSL's, which the system keeps
// up to date, rather than one of our own.
class Sha256 {
 public:
  using Digest = std::array<unsigned char, 32>;

  Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  ~Sha256();

  void Update(std::string_view bytes);
  // The digest of everything given; the object then starts again, empty.
  Digest Finish();

 private:
  evp_md_ctx_st* context_;
};

// digest in lower-case hexadecimal.
std::string Hex(const Sha256::Digest& digest);

// The SHA-256 of bytes, in lower-case hexadecimal.
std::string Sha256Hex(std::string_view bytes);

}  // namespace talbreno::platform
