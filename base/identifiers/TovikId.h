// A string identifier typed by what it identifies.
//
// A concrete identifier derives from TovikId<T>, naming itself or the identified kind as T:
//
//   struct LevelId : Tovik::Base::TovikId<LevelId> { using TovikId::TovikId; };
//
// Identifiers of different kinds do not mix: a LevelId cannot be compared with, assigned from or
// ordered against a PackId, nor compared with a plain string, although each converts to its text.
// Within one kind an identifier behaves like its text:
// - equality is exact, character by character and case-sensitive ("Wheel" is not "wheel"), and
//   goes through the virtual Equals, so a derived kind may define its own;
// - the hash is the hash of the text (std::hash is provided for every identifier kind);
// - ordering follows the collation of the global C++ locale, the program's "current culture"
//   (under the default "C" locale that is plain byte order). Equality does not use the locale, so
//   under another locale two different texts may compare neither below nor above each other.
//
// An identifier is a value; "no identifier" is a null pointer, which IsNullOrEmpty accepts. Its
// text is never null: made from a null C string, an identifier is empty. Every identifier kind can
// be a field of a component or data asset: in data it is its text, a JSON string.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <locale>
#include <ostream>
#include <string>
#include <utility>

#include "engine/core/FieldTraits.h"

namespace Tovik::Base {

template <class T>
class TovikId {
 public:
  /// The kind this identifier is typed by.
  using Kind = T;

  /// The empty identifier.
  TovikId() = default;
  /// An identifier with this text.
  explicit TovikId(std::string id) : id_(std::move(id)) {}
  /// An identifier with this text; a null pointer gives the empty identifier.
  explicit TovikId(const char* id) : id_(id != nullptr ? id : "") {}
  TovikId(const TovikId&) = default;
  TovikId& operator=(const TovikId&) = default;
  TovikId(TovikId&&) noexcept = default;
  TovikId& operator=(TovikId&&) noexcept = default;

  /// The identifier's text.
  const std::string& Id() const { return id_; }
  /// The text, so an identifier can be passed where a string is read.
  operator const std::string&() const { return id_; }
  /// The identifier's text, as a new string.
  std::string ToString() const { return id_; }

  /// True when the two texts are equal, exactly. Derived kinds may override; == calls this.
  virtual bool Equals(const TovikId& other) const { return id_ == other.id_; }
  /// The hash of the text; equal texts hash alike.
  std::size_t GetHashCode() const { return std::hash<std::string>{}(id_); }
  /// Below 0, 0 or above 0 as this text collates before, with or after the other's (global locale).
  int CompareTo(const TovikId& other) const {
    const auto& collate = std::use_facet<std::collate<char>>(std::locale());
    return collate.compare(id_.data(), id_.data() + id_.size(), other.id_.data(),
                           other.id_.data() + other.id_.size());
  }

  /// True when the text is empty.
  bool IsEmpty() const { return id_.empty(); }
  /// True when id is null or empty.
  static bool IsNullOrEmpty(const TovikId* id) { return id == nullptr || id->IsEmpty(); }

  /// A D made with its default constructor, then given this text.
  template <class D>
  requires std::derived_from<D, TovikId> && std::default_initializable<D>
  static D Create(std::string id) {
    D made = Empty<D>();
    static_cast<TovikId&>(made).id_ = std::move(id);
    return made;
  }
  /// A D made with its default constructor (empty, unless D's constructor gives it a text).
  template <class D>
  requires std::derived_from<D, TovikId> && std::default_initializable<D>
  static D Empty() { return D(); }

  friend bool operator==(const TovikId& left, const TovikId& right) { return left.Equals(right); }
  friend std::weak_ordering operator<=>(const TovikId& left, const TovikId& right) {
    const int order = left.CompareTo(right);
    if (order < 0) return std::weak_ordering::less;
    if (order > 0) return std::weak_ordering::greater;
    return std::weak_ordering::equivalent;
  }
  friend std::ostream& operator<<(std::ostream& out, const TovikId& id) { return out << id.id_; }

 protected:
  // Identifiers are used as their concrete kinds, never deleted through this base.
  ~TovikId() = default;

 private:
  std::string id_;
};

/// True for TovikId<T> and every class derived from it.
template <class D>
concept IsTovikId = std::derived_from<D, TovikId<typename D::Kind>>;

}  // namespace Tovik::Base

/// Hashes every identifier kind by its text, so identifiers can key unordered containers.
template <class D>
requires Tovik::Base::IsTovikId<D>
struct std::hash<D> {
  std::size_t operator()(const D& id) const { return id.GetHashCode(); }
};

/// An identifier field reads and writes its text; any other JSON value is an error and the field
/// keeps its value.
template <class D>
requires Tovik::Base::IsTovikId<D>
struct engine::FieldTraits<D> {
  using Base = Tovik::Base::TovikId<typename D::Kind>;
  static void Read(const Json& j, D& v, ReadContext& c) {
    std::string text;
    if (json::ReadString(j, text, c)) v = Base::template Create<D>(std::move(text));
  }
  static void Write(Json& j, const D& v) { json::WriteString(j, v.Id()); }
  static void Copy(const D& from, D& to, CopyContext&) { to = from; }
};
