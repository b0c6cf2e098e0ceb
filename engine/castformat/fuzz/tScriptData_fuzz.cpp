// Script records as a damaged cast may hold them. Properties: reading throws nothing but the
// stream's short-read text and then leaves the record as it was; what reads, writes and reads
// back the same record, whose writing is then stable and in step (the reader takes exactly what
// the writer wrote).
#include "engine/castformat/tCastRecords.h"
#include "engine/foundation/tJ8EngineErr.h"
#include "fuzz/tFuzzSupport.h"

namespace {

std::vector<uint8_t> gWritten(const tScriptData& record) {
  tCastMemStream stream;
  record.mWrite(stream);
  return stream.mBytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tScriptData record;
  record.fHeaderWord = 0xDEADBEEF;
  record.mAddConnector("kept", 7);
  const tScriptData before = record;
  tCastMemStream stream(std::vector<uint8_t>(data, data + size));
  try {
    record.mRead(stream);
  } catch (const tDataError& error) {
    J8_FUZZ_CHECK(std::string(error.what()) == "file read error");
    J8_FUZZ_CHECK(record == before);
    return 0;
  }
  const std::vector<uint8_t> written = gWritten(record);
  tCastMemStream again(written);
  tScriptData back;
  back.mRead(again);
  J8_FUZZ_CHECK(again.mRemaining() == 0);
  J8_FUZZ_CHECK(back.fVariables == record.fVariables && back.fHeaderWord == record.fHeaderWord &&
                back.fBytecode == record.fBytecode);
  if (gScriptConnectorCount(record.fBytecode) != 0) J8_FUZZ_CHECK(back.fConnectors == record.fConnectors);
  J8_FUZZ_CHECK(gWritten(back) == written);
  return 0;
}

void J8FuzzSeeds(std::vector<std::vector<uint8_t>>& aSeeds) {
  const auto record = [](const tScriptData& script) {
    tCastMemStream stream;
    script.mWrite(stream);
    return stream.mBytes();
  };
  aSeeds.push_back({});
  aSeeds.push_back(record(tScriptData()));
  tScriptData full;
  full.fVariables = {{"score", 1, nullptr}, {"name", 7, nullptr}, {"odd", 5, nullptr}};
  full.fHeaderWord = 0x12345678;
  for (uint8_t byte : {0, 12, 0, 2, 0, 30, 0, 0, 0x0f}) full.fBytecode.mAppendChar(char16_t(byte));
  full.mAddConnector("press", 30);
  full.mAddConnector("release", 31);
  aSeeds.push_back(record(full));
  tScriptData old;  // a nine-entry table: no map
  for (uint8_t byte : {0, 8, 0, 0, 0x0f}) old.fBytecode.mAppendChar(char16_t(byte));
  aSeeds.push_back(record(old));
  // A count far beyond the bytes, and a bytecode length past the end.
  aSeeds.push_back({0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0});
  aSeeds.push_back({0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0, 0, 1, 2});
}
