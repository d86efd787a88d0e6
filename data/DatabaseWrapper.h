#pragma once

#include <memory>
#include <string>

#include "data/Database.h"

// Forwarding wrappers: a spy or a fault injector derives from one and overrides only the
// call it cares about.
namespace talbreno {

class FileWrapper : public File {
 public:
  explicit FileWrapper(std::shared_ptr<File> inner) : inner_(std::move(inner)) {}

  std::string Name() const override { return inner_->Name(); }
  // Records are bound to the wrapper, so that their DBWrite passes through it too.
  std::shared_ptr<Record> Read(const std::string& key) override {
    return MakeRecord(key, inner_->Read(key)->Value());
  }
  void Delete(const std::string& key) override { inner_->Delete(key); }
  std::shared_ptr<Record> ReadForUpdate(const std::string& key) override {
    return MakeRecord(key, inner_->ReadForUpdate(key)->Value());
  }
  void Write(const std::string& key, const std::string& text) override { inner_->Write(key, text); }

 protected:
  File& Inner() { return *inner_; }

 private:
  std::shared_ptr<File> inner_;
};

class DatabaseWrapper : public Database {
 public:
  explicit DatabaseWrapper(std::shared_ptr<Database> inner) : inner_(std::move(inner)) {}

  // The database it forwards to, for whoever must reach what it wraps.
  Database& Wrapped() const { return *inner_; }

  std::shared_ptr<File> OpenFile(const std::string& name) override {
    return inner_->OpenFile(name);
  }
  std::shared_ptr<DynamicArray> Select(const std::string& query, const std::string& option,
                                       std::int32_t& status) override {
    return inner_->Select(query, option, status);
  }
  std::shared_ptr<DynamicArray> Execute(const std::string& request, const std::string& option,
                                        std::int32_t& status) override {
    return inner_->Execute(request, option, status);
  }

 protected:
  Database& Inner() { return *inner_; }

 private:
  std::shared_ptr<Database> inner_;
};

}  // namespace talbreno
