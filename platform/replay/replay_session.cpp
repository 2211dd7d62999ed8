#include "platform/replay/replay_session.h"

#include <cstdio>
#include <thread>

#include "platform/clock.h"
#include "platform/data_file.h"
#include "platform/replay/checksum.h"
#include "platform/replay/display_tap.h"
#include "platform/virtual_keys.h"

namespace platform::replay {

namespace {

RecordedMessage Recorded(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  RecordedMessage recorded;
  recorded.toWindow = window != nullptr;
  recorded.message = message;
  recorded.wParam = static_cast<std::uint32_t>(wParam);
  recorded.lParam = static_cast<std::int32_t>(lParam);
  return recorded;
}

RecordedMessage Recorded(const MSG& message) {
  RecordedMessage recorded = Recorded(message.hwnd, message.message, message.wParam, message.lParam);
  recorded.time = message.time;
  recorded.x = static_cast<std::int32_t>(message.pt.x);
  recorded.y = static_cast<std::int32_t>(message.pt.y);
  return recorded;
}

// A recorded message as the game is given it again. A cursor message's
// wParam is the window it is for: the one of this run.
MSG Given(const RecordedMessage& recorded, HWND window) {
  MSG message;
  message.hwnd = recorded.toWindow ? window : nullptr;
  message.message = recorded.message;
  message.wParam = static_cast<WPARAM>(recorded.wParam);
  if (recorded.message == WM_SETCURSOR) message.wParam = reinterpret_cast<WPARAM>(message.hwnd);
  message.lParam = static_cast<LPARAM>(recorded.lParam);
  message.time = recorded.time;
  message.pt.x = recorded.x;
  message.pt.y = recorded.y;
  return message;
}

// A data file as a recording holds it: its size and the digest of its
// bytes, read a piece at a time; a file that is not there (or cannot be
// read) has size and digest 0. No more than the largest file the game reads
// is digested, its first 40 MiB (a picture of 8,388,608 pixels at 32 bits,
// with room for its headers), so that no file can hold a recording up or
// take its memory.
constexpr std::uint64_t MostDigestedBytes = std::uint64_t{40} << 20;

DataFileDigest DigestOf(const char* name, DataFile& file) {
  DataFileDigest digest;
  digest.name = name;
  if (!file.IsOpen()) return digest;
  digest.size = file.Size();
  digest.digest = BytesDigestStart;
  std::vector<unsigned char> piece;
  constexpr std::size_t PieceBytes = std::size_t{1} << 16;
  const std::uint64_t end = digest.size < MostDigestedBytes ? digest.size : MostDigestedBytes;
  for (std::uint64_t offset = 0; offset < end; offset += PieceBytes) {
    const std::size_t size = end - offset < PieceBytes ? static_cast<std::size_t>(end - offset) : PieceBytes;
    if (!file.ReadAt(offset, size, piece) || piece.empty()) break;
    digest.digest = BytesDigest(piece.data(), piece.size(), digest.digest);
  }
  return digest;
}

}  // namespace

const char* AnswerKindWords(AnswerKind kind) {
  switch (kind) {
    case AnswerKind::MillisecondClock:
      return "a reading of the millisecond clock";
    case AnswerKind::WallClock:
      return "a reading of the wall clock";
    case AnswerKind::QueueEmpty:
      return "an empty look into the message queue";
    case AnswerKind::QueueMessage:
      return "a message from the queue";
    case AnswerKind::SentMessage:
      return "a message sent to the window";
    case AnswerKind::DisplayResult:
      return "a display call's result";
    case AnswerKind::ScreenMetric:
      return "a screen metric";
  }
  return "an answer";
}

const char* CutOffWords(RecordingEnd end) {
  switch (end) {
    case RecordingEnd::GamesEnd:
      break;
    case RecordingEnd::EndedAtOnce:
      return "the game's display went away";
    case RecordingEnd::TooLong:
      return "the game went on longer than a recording holds";
  }
  return "it was not cut off";
}

// --- Both taps -----------------------------------------------------------------

SessionTap::SessionTap() = default;
SessionTap::~SessionTap() = default;

HRESULT SessionTap::DisplayMade(HRESULT result, IDirectDraw** displayObject) {
  const HRESULT given = DisplayResult(
      DisplayCall::DirectDrawCreate, [](void* made) { return *static_cast<HRESULT*>(made); }, &result, Reach::Pictures);
  if (given != DD_OK || result != DD_OK || displayObject == nullptr || *displayObject == nullptr) {
    // A made object that the game is told was not made is let go of here.
    if (given != DD_OK && result == DD_OK && displayObject != nullptr && *displayObject != nullptr) {
      (*displayObject)->Release();
      *displayObject = nullptr;
    }
    return given;
  }
  *displayObject = WrapDisplay(*this, *displayObject);
  return DD_OK;
}

void SessionTap::PictureFinished(PixelGrid& picture) {
  const std::uint32_t pictureDigest = wholePictures ? WholePictureDigest(picture) : digests.Of(picture);
  frameDigest = Crc32(reinterpret_cast<const unsigned char*>(&frameDigest), sizeof frameDigest) ^ pictureDigest;
}

std::uint32_t SessionTap::TakeFrameDigest() {
  const std::uint32_t digest = frameDigest;
  frameDigest = 0;
  return digest;
}

// --- The recorder ----------------------------------------------------------------

Recorder::Recorder(SpinWait spinWait, RecordingBounds bounds) : writer(bounds), spinWait(spinWait) {}

std::uint32_t Recorder::MillisecondClock(HostClock host) {
  std::uint32_t reading = host();
  const auto now = std::chrono::steady_clock::now();
  // A reading that repeats the one before, asked for at once after it, is
  // the game spinning on the clock: it waits for the next millisecond, as a
  // host's clock may itself, or every spin would be an answer to record
  // (some ten million a second). One asked for after work in between (the
  // first reading of a step that begins in the millisecond the step before
  // ended in) is given at once, so that the step keeps its 40 ms. A clock
  // that does not move on (a test's) is waited for two milliseconds at most.
  if (anyReading && reading == lastReading && now - lastAsked < SpinGap) {
    const auto until = now + std::chrono::milliseconds(2);
    while (reading == lastReading && std::chrono::steady_clock::now() < until) {
      if (spinWait == SpinWait::Sleeping) std::this_thread::sleep_for(std::chrono::microseconds(20));
      reading = host();
    }
  }
  anyReading = true;
  lastReading = reading;
  lastAsked = std::chrono::steady_clock::now();
  std::lock_guard held(lock);
  writer.MillisecondClock(reading);
  return reading;
}

std::uint32_t Recorder::WallClock(HostClock host) {
  const std::uint32_t reading = host();
  std::lock_guard held(lock);
  writer.WallClock(reading);
  return reading;
}

void Recorder::QueueLooked(QueueLook look, const MSG* found) {
  std::lock_guard held(lock);
  if (found == nullptr) {
    writer.QueueEmpty();
    return;
  }
  writer.QueueMessage(look == QueueLook::Get ? QueueCall::Get : QueueCall::Peek, Recorded(*found));
}

bool Recorder::GiveQueueLook(QueueLook /*look*/, HWND /*window*/, MSG* /*message*/) { return false; }

void Recorder::MessageSent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard held(lock);
  writer.SentMessage(Recorded(window, message, wParam, lParam));
}

int Recorder::ScreenMetric(int index, int hostValue) {
  std::lock_guard held(lock);
  writer.ScreenMetric(static_cast<std::uint32_t>(index), hostValue);
  return hostValue;
}

void Recorder::DataFileOpened(const char* name, DataFile& file) {
  {
    std::lock_guard held(lock);
    for (const DataFileDigest& seen : dataFiles) {
      if (seen.name == name) return;
    }
    if (dataFiles.size() >= MostDataFiles) return;
  }
  // Read outside the lock: a file may take a while.
  DataFileDigest digest = DigestOf(name, file);
  std::lock_guard held(lock);
  if (dataFiles.size() < MostDataFiles) dataFiles.push_back(std::move(digest));
}

HRESULT Recorder::DisplayResult(DisplayCall call, RealCall real, void* context, Reach /*reach*/) {
  const HRESULT result = real(context);
  std::lock_guard held(lock);
  writer.DisplayResult(call, static_cast<std::uint32_t>(result));
  return result;
}

void Recorder::FrameShown() {
  const std::uint32_t digest = TakeFrameDigest();
  std::int32_t score = 0, lives = 0;
  if (standing != nullptr) standing(score, lives);
  std::lock_guard held(lock);
  writer.EndFrame(digest);
  if (writer.CutOff()) return;
  lastScore = score;
  lastLives = lives;
}

std::uint32_t Recorder::Frames() const {
  std::lock_guard held(lock);
  return writer.Frames();
}

bool Recorder::CutOff() const {
  std::lock_guard held(lock);
  return writer.CutOff();
}

std::vector<unsigned char> Recorder::Finish(RecordingInfo info) {
  std::lock_guard held(lock);
  if (writer.CutOff() && standing != nullptr) {
    info.score = lastScore;
    info.lives = lastLives;
  }
  return writer.Finish(std::move(info), dataFiles);
}

void Recorder::FollowStanding(Standing standingNow) {
  std::lock_guard held(lock);
  standing = standingNow;
}

void Recorder::KeepWhenEndedAtOnce(RecordingInfo info, Keep keepIt) {
  std::lock_guard held(lock);
  endedAtOnceInfo = std::move(info);
  keep = keepIt;
}

void Recorder::EndsAtOnce() {
  std::unique_lock held(lock, std::defer_lock);
  // The game's thread holds the lock only while it notes an answer, never
  // while it asks the host, or while it keeps the recording at the game's
  // end: it is waited for that long, half a minute at most.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!held.try_lock()) {
    if (std::chrono::steady_clock::now() >= until) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Kept already, at the game's end, or nowhere to keep it.
  if (endedAtOnce || writer.Finished() || keep == nullptr) return;
  endedAtOnce = true;
  RecordingInfo info = endedAtOnceInfo;
  info.score = lastScore;
  info.lives = lastLives;
  info.end = RecordingEnd::EndedAtOnce;
  const std::uint32_t frames = writer.Frames();
  const RecordingEnd end = writer.CutOff() ? RecordingEnd::TooLong : RecordingEnd::EndedAtOnce;
  const std::vector<unsigned char> file = writer.Finish(std::move(info), dataFiles);
  // Kept under the lock: the game's thread may go on to its end meanwhile,
  // and must find the recording kept, not keep it a second time. Answers
  // it notes after this have no effect: the writer takes nothing more.
  keep(file, frames, end);
}

bool Recorder::FinishAndKeep(RecordingInfo info, Keep keepIt) {
  std::unique_lock held(lock);
  if (endedAtOnce) {
    held.unlock();
    std::this_thread::sleep_for(std::chrono::seconds(30));
    return false;
  }
  if (writer.CutOff() && standing != nullptr) {
    info.score = lastScore;
    info.lives = lastLives;
  }
  const std::uint32_t frames = writer.Frames();
  const RecordingEnd end = writer.CutOff() ? RecordingEnd::TooLong : RecordingEnd::GamesEnd;
  std::vector<unsigned char> file;
  if (frames > 0) {
    file = writer.Finish(std::move(info), dataFiles);
  } else {
    writer.Finish(std::move(info), dataFiles);
  }
  return keepIt(file, frames, end);
}

// --- The player ------------------------------------------------------------------

Player::Player(const Recording& recording, Pace pace, PaceWait paceWait, Pictures pictures)
    : recording(recording), cursor(recording), pace(pace), paceWait(paceWait), pictures(pictures) {
  if (recording.version == 1) DigestWholePictures();
}

void Player::Diverged(std::string how) {
  if (difference.empty()) {
    difference = "frame " + std::to_string(cursor.FramesDone() + 1) + " differs: " + std::move(how);
  }
  End();
}

void Player::End() {
  if (state == State::Playing) state = State::Ending;
}

bool Player::ReachedTheCut() {
  if (recording.info.end == RecordingEnd::GamesEnd) return false;
  // The recording holds no more: the playback ends here, as the game did
  // when it was recorded, with nothing found otherwise.
  End();
  return true;
}

void Player::DeliverSentMessages() {
  while (Playing() && cursor.Next().what == GivenAnswer::What::Answer &&
         cursor.Next().kind == AnswerKind::SentMessage) {
    const RecordedMessage recorded = *cursor.Next().message;
    cursor.Take();
    const MSG message = Given(recorded, window);
    SendMessageA(message.hwnd, message.message, message.wParam, message.lParam);
  }
}

const GivenAnswer* Player::Expect(AnswerKind kind, const char* what) {
  DeliverSentMessages();
  if (!Playing()) return nullptr;
  const GivenAnswer& next = cursor.Next();
  switch (next.what) {
    case GivenAnswer::What::End:
      if (ReachedTheCut()) return nullptr;
      Diverged(std::string("the game asked for ") + what + " after the recording's end");
      return nullptr;
    case GivenAnswer::What::FrameEnd:
      Diverged(std::string("the game asked for ") + what + " where the recorded frame ended");
      return nullptr;
    case GivenAnswer::What::Answer:
      break;
  }
  // A look into the queue that found nothing is the one kind that stands in
  // for either look's answer.
  const bool same = next.kind == kind || (kind == AnswerKind::QueueMessage && next.kind == AnswerKind::QueueEmpty);
  if (!same) {
    Diverged(std::string("the game asked for ") + what + " where the recording has " + AnswerKindWords(next.kind));
    return nullptr;
  }
  return &next;
}

void Player::KeepPace(std::uint32_t reading, HostClock host) {
  if (pace != Pace::Recorded) return;
  const auto now = std::chrono::steady_clock::now();
  if (!paceStarted) {
    paceStarted = true;
    firstReading = reading;
    paceStart = now;
    return;
  }
  const auto due = paceStart + std::chrono::milliseconds(static_cast<std::uint32_t>(reading - firstReading));
  // A recorded wait longer than a second (the game stood inactive) is
  // shortened: a playback shows the game, not the time it stood still.
  if (due - now > std::chrono::seconds(1)) paceStart -= (due - now) - std::chrono::seconds(1);
  const auto until = paceStart + std::chrono::milliseconds(static_cast<std::uint32_t>(reading - firstReading));
  if (paceWait == PaceWait::Sleeping) {
    std::this_thread::sleep_until(until);
  } else {
    while (std::chrono::steady_clock::now() < until) host();
  }
}

std::uint32_t Player::MillisecondClock(HostClock host) {
  const GivenAnswer* answer = Expect(AnswerKind::MillisecondClock, "a reading of the millisecond clock");
  if (answer == nullptr) return host();
  const std::uint32_t reading = answer->value;
  cursor.Take();
  KeepPace(reading, host);
  return reading;
}

std::uint32_t Player::WallClock(HostClock host) {
  const GivenAnswer* answer = Expect(AnswerKind::WallClock, "a reading of the wall clock");
  if (answer == nullptr) return host();
  const std::uint32_t reading = answer->value;
  cursor.Take();
  return reading;
}

bool Player::GiveQueueLook(QueueLook look, HWND programWindow, MSG* message) {
  window = programWindow;
  if (state == State::Ending) {
    // The playback is over: the game is asked to close, as the window
    // manager would, and ends as it always does.
    state = State::Ended;
    if (programWindow != nullptr) SendMessageA(programWindow, WM_CLOSE, 0, 0);
    return false;
  }
  const GivenAnswer* answer = Expect(AnswerKind::QueueMessage, "a look into the message queue");
  if (answer == nullptr) return GiveQueueLook(look, programWindow, message);
  if (answer->kind == AnswerKind::QueueEmpty) {
    cursor.Take();
    return false;
  }
  const QueueCall wanted = look == QueueLook::Get ? QueueCall::Get : QueueCall::Peek;
  if (answer->call != static_cast<std::uint8_t>(wanted)) {
    Diverged(std::string("the game ") + (look == QueueLook::Get ? "took" : "looked for") +
             " a message where the recording " + (look == QueueLook::Get ? "looked for" : "took") + " one");
    return GiveQueueLook(look, programWindow, message);
  }
  *message = Given(*answer->message, programWindow);
  cursor.Take();
  return true;
}

int Player::ScreenMetric(int index, int hostValue) {
  const GivenAnswer* answer = Expect(AnswerKind::ScreenMetric, "a screen metric");
  if (answer == nullptr) return hostValue;
  if (answer->value != static_cast<std::uint32_t>(index)) {
    Diverged("the game asked for screen metric " + std::to_string(index) + " where the recording has metric " +
             std::to_string(answer->value));
    return hostValue;
  }
  const int value = answer->metric;
  cursor.Take();
  return value;
}

void Player::DataFileOpened(const char* name, DataFile& file) {
  for (const std::string& seen : filesSeen) {
    if (seen == name) return;
  }
  filesSeen.emplace_back(name);
  const DataFileDigest here = DigestOf(name, file);
  for (const DataFileDigest& recorded : recording.dataFiles) {
    if (recorded.name != here.name) continue;
    if (recorded == here) return;
    if (recorded.size == 0 && recorded.digest == 0) {
      dataFileProblems.push_back("is here, but was missing when the game was recorded");
    } else if (!file.IsOpen()) {
      dataFileProblems.push_back(file.Problem() + ", but the game was recorded with one");
    } else {
      dataFileProblems.push_back("is not the file the game was recorded with");
    }
    dataFileProblems.back() = here.name + " " + dataFileProblems.back();
    return;
  }
  // A recording from another build may have read other files; one that the
  // recording does not name is told only when it is there.
  if (file.IsOpen()) dataFileProblems.push_back(here.name + " was not read when the game was recorded");
}

void Player::PlaybackKey(UINT virtualKey) {
  if (!Playing()) return;
  if (virtualKey == VirtualKeyForLetter('P')) {
    paused = !paused;
    if (paused) {
      pausedAt = std::chrono::steady_clock::now();
    } else {
      paceStart += std::chrono::steady_clock::now() - pausedAt;
    }
  } else if (virtualKey == VK_ESCAPE) {
    stopped = true;
    End();
  }
}

HRESULT Player::DisplayResult(DisplayCall call, RealCall real, void* context, Reach reach) {
  const GivenAnswer* answer = Expect(AnswerKind::DisplayResult, "a display call's result");
  if (answer == nullptr) return real(context);
  if (answer->call != AnyDisplayCall && answer->call != static_cast<std::uint8_t>(call)) {
    Diverged("the game made display call " + std::to_string(static_cast<int>(call)) + " where the recording has call " +
             std::to_string(answer->call));
    return real(context);
  }
  const auto given = static_cast<HRESULT>(answer->value);
  cursor.Take();
  // A call that failed when it was recorded changed nothing then, and is not
  // made now; one that went through is made on the real display, which
  // is given the time it needs to take it.
  if (given != DD_OK) return given;
  // A check shows nothing: what would only reach the screen is not drawn.
  if (reach == Reach::ScreenOnly && pictures == Pictures::Nowhere) return given;
  HRESULT result = real(context);
  for (int tries = 0; result == DDERR_WASSTILLDRAWING && tries < 5000; ++tries) {
    if (pace == Pace::Recorded && paceWait == PaceWait::Sleeping) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    result = real(context);
  }
  return given;
}

void Player::FrameShown() {
  const std::uint32_t digest = TakeFrameDigest();
  if (!Playing()) return;
  const GivenAnswer& next = cursor.Next();
  if (next.what == GivenAnswer::What::End && ReachedTheCut()) return;
  if (next.what != GivenAnswer::What::FrameEnd) {
    Diverged(std::string("the game showed a frame where the recording has ") +
             (next.what == GivenAnswer::What::End ? "its end" : AnswerKindWords(next.kind)));
    return;
  }
  if (next.digest != digest) {
    char words[96];
    std::snprintf(words, sizeof words, "its pictures are not the recorded ones (digest %08x, recorded %08x)",
                  static_cast<unsigned>(digest), static_cast<unsigned>(next.digest));
    Diverged(words);
    return;
  }
  cursor.Take();
}

}  // namespace platform::replay
