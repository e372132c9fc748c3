// The token list of the infix and formula methods. Every change goes through here, so that
// what was worked out from the list before (the evaluation so far, the formula line) can
// tell from which token on it no longer holds, however long the list has grown.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace kobarin {

// One token of the infix and formula modes: text and tag
// (0 operator, 1 parenthesis, 2 value, 3 function).
struct Token {
  std::string text;
  int tag = 0;
  bool operator==(const Token&) const = default;
};
using TokenList = std::vector<Token>;

class TokenStore {
 public:
  // A run of tokens followed through the changes: it moves with insertions and erasures
  // before it and is lost when a token in it changes.
  struct Range {
    std::size_t pos = 0;
    std::size_t len = 0;
    bool valid = false;
  };

  // The tokens as a list. They are kept with room before them (a function key held down
  // puts tokens at the front of a long list), and then the list is made when asked for.
  const TokenList& list() const {
    if (head_ == 0) return slots_;
    if (!listed_) {
      listed_ = true;
      list_.assign(begin(), end());
    }
    return list_;
  }
  std::size_t size() const { return slots_.size() - head_; }
  bool empty() const { return size() == 0; }
  const Token& operator[](std::size_t i) const { return slots_[head_ + i]; }
  const Token& front() const { return slots_[head_]; }
  const Token& back() const { return slots_.back(); }
  TokenList::const_iterator begin() const { return slots_.begin() + Offset(0); }
  TokenList::const_iterator end() const { return slots_.end(); }
  bool Equals(const TokenList& other) const {
    return size() == other.size() && std::equal(begin(), end(), other.begin());
  }

  void push_back(Token t) {
    Changed(size(), 0, 1);
    slots_.push_back(std::move(t));
  }
  void pop_back() {
    Changed(size() - 1, 1, 0);
    slots_.pop_back();
  }
  void Set(std::size_t i, Token t) {
    Changed(i, 1, 1);
    slots_[head_ + i] = std::move(t);
  }
  void SetText(std::size_t i, std::string text) {
    Changed(i, 1, 1);
    slots_[head_ + i].text = std::move(text);
  }
  void SetTag(std::size_t i, int tag) {
    if (slots_[head_ + i].tag == tag) return;
    Changed(i, 1, 1);
    slots_[head_ + i].tag = tag;
  }
  void insert(std::size_t at, Token t) {
    if (at == size()) return push_back(std::move(t));
    Insert(at, &t, &t + 1);
  }
  void insert(std::size_t at, std::initializer_list<Token> tokens) {
    Insert(at, tokens.begin(), tokens.end());
  }
  // Erases [first, last).
  void erase(std::size_t first, std::size_t last) {
    if (first >= last) return;
    Changed(first, last - first, 0);
    const std::size_t n = last - first;
    if (first < size() - last) {
      // Fewer tokens before: they move up into the gap.
      std::move_backward(slots_.begin() + Offset(0), slots_.begin() + Offset(first),
                         slots_.begin() + Offset(last));
      for (std::size_t i = 0; i < n; ++i) slots_[head_ + i] = Token{};
      head_ += n;
    } else {
      slots_.erase(slots_.begin() + Offset(first), slots_.begin() + Offset(last));
    }
  }
  void clear() {
    Changed(0, size(), 0);
    slots_.clear();
    head_ = 0;
  }
  void assign(const TokenList& tokens) {
    Changed(0, size(), tokens.size());
    slots_ = tokens;
    head_ = 0;
  }

  // The first token changed since the last call of TakeEvaluationChange (the list's size when
  // nothing changed), and the same for the formula line.
  std::size_t TakeEvaluationChange() { return Take(evaluationFrom_); }
  std::size_t TakeLineChange() { return Take(lineFrom_); }

  // The last operand whose value is known (the evaluation keeps it).
  Range known;

 private:
  std::ptrdiff_t Offset(std::size_t i) const { return static_cast<std::ptrdiff_t>(head_ + i); }

  template <typename It>
  void Insert(std::size_t at, It first, It last) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    Changed(at, 0, n);
    if (at >= size() / 2) {
      slots_.insert(slots_.begin() + Offset(at), std::make_move_iterator(first),
                    std::make_move_iterator(last));
      return;
    }
    // Fewer tokens before: they move down into the room before them, made when there is
    // too little (as much as the list holds, so that it is made seldom).
    if (head_ < n) {
      const std::size_t room = std::max(n, size());
      TokenList grown;
      grown.reserve(room + 2 * size());  // and as much after them
      grown.resize(room);
      grown.insert(grown.end(), std::make_move_iterator(begin()), std::make_move_iterator(end()));
      slots_ = std::move(grown);
      head_ = room;
    }
    std::move(slots_.begin() + Offset(0), slots_.begin() + Offset(at),
              slots_.begin() + Offset(0) - static_cast<std::ptrdiff_t>(n));
    head_ -= n;
    std::move(first, last, slots_.begin() + Offset(at));
  }

  std::size_t Take(std::size_t& from) {
    const std::size_t r = std::min(from, size());
    from = kUnchanged;
    return r;
  }
  // `erased` tokens at `at` are replaced by `inserted` new ones.
  void Changed(std::size_t at, std::size_t erased, std::size_t inserted) {
    listed_ = false;
    evaluationFrom_ = std::min(evaluationFrom_, at);
    lineFrom_ = std::min(lineFrom_, at);
    if (!known.valid) return;
    if (at + erased <= known.pos) {
      known.pos = known.pos + inserted - erased;
    } else if (at < known.pos + known.len) {
      known.valid = false;
    }
  }

  static constexpr std::size_t kUnchanged = static_cast<std::size_t>(-1);
  TokenList slots_;       // the tokens are slots_[head_ …]
  std::size_t head_ = 0;  // room before them, of empty tokens
  mutable TokenList list_;
  mutable bool listed_ = false;
  std::size_t evaluationFrom_ = 0;
  std::size_t lineFrom_ = 0;
};

}  // namespace kobarin
