// A stand-in for the outside skin library: its SkinH_AttachRes notes what it received and returns
// the result the test set. Built once with the entry and once without it.
#include <windows.h>

struct SkinAttachCall {
    int calls = 0;
    const void* skin = nullptr;
    int length = 0;
    const char* password = nullptr;
    int arg4 = -1, arg5 = -1, arg6 = -1;
};

namespace {
SkinAttachCall lastCall;
int resultToGive = 0;
}  // namespace

extern "C" {

#ifndef SKIN_STUB_WITHOUT_ENTRY
__declspec(dllexport) int __stdcall SkinH_AttachRes(const void* skin, int length, const char* password, int arg4,
                                                    int arg5, int arg6) {
    ++lastCall.calls;
    lastCall.skin = skin;
    lastCall.length = length;
    lastCall.password = password;
    lastCall.arg4 = arg4;
    lastCall.arg5 = arg5;
    lastCall.arg6 = arg6;
    return resultToGive;
}
#endif

__declspec(dllexport) void StubSetResult(int result) { resultToGive = result; }
__declspec(dllexport) const SkinAttachCall* StubLastCall() { return &lastCall; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
}
