#include "net/httpclient.h"

#include <cstdarg>
#include <optional>

#include <dlfcn.h>

#include "trace.h"

namespace Engine {

namespace {

// libcurl and the thirty libraries it pulls in (TLS, SSH, LDAP, Kerberos, ...)
// are opened the first time a client is made, not when the game starts: the
// main menu asks for its messages only after it shows, and every library
// linked up front is mapped and relocated before the first frame.
struct CurlApi {
    CURLcode (*globalInit)(long);
    CURLM* (*multiInit)();
    CURLMcode (*multiCleanup)(CURLM*);
    CURLMcode (*multiAddHandle)(CURLM*, CURL*);
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*);
    CURLMcode (*multiPerform)(CURLM*, int*);
    CURLMsg* (*multiInfoRead)(CURLM*, int*);
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL*);
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    curl_mime* (*mimeInit)(CURL*);
    curl_mimepart* (*mimeAddpart)(curl_mime*);
    CURLcode (*mimeName)(curl_mimepart*, const char*);
    CURLcode (*mimeData)(curl_mimepart*, const char*, size_t);
    void (*mimeFree)(curl_mime*);
};

template <class F>
bool bindSymbol(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

std::optional<CurlApi> openCurl()
{
    // The soname of the ABI the headers describe; the library stays loaded
    // for the rest of the process, as a linked one would.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        trace("(EE) [HttpClient] libcurl could not be loaded: %s", error != nullptr ? error : "unknown error");
        return std::nullopt;
    }
    CurlApi api{};
    const bool complete = bindSymbol(library, "curl_global_init", api.globalInit)
                          && bindSymbol(library, "curl_multi_init", api.multiInit)
                          && bindSymbol(library, "curl_multi_cleanup", api.multiCleanup)
                          && bindSymbol(library, "curl_multi_add_handle", api.multiAddHandle)
                          && bindSymbol(library, "curl_multi_remove_handle", api.multiRemoveHandle)
                          && bindSymbol(library, "curl_multi_perform", api.multiPerform)
                          && bindSymbol(library, "curl_multi_info_read", api.multiInfoRead)
                          && bindSymbol(library, "curl_easy_init", api.easyInit)
                          && bindSymbol(library, "curl_easy_cleanup", api.easyCleanup)
                          && bindSymbol(library, "curl_easy_setopt", api.easySetopt)
                          && bindSymbol(library, "curl_easy_getinfo", api.easyGetinfo)
                          && bindSymbol(library, "curl_mime_init", api.mimeInit)
                          && bindSymbol(library, "curl_mime_addpart", api.mimeAddpart)
                          && bindSymbol(library, "curl_mime_name", api.mimeName)
                          && bindSymbol(library, "curl_mime_data", api.mimeData)
                          && bindSymbol(library, "curl_mime_free", api.mimeFree);
    if (!complete) {
        trace("(EE) [HttpClient] the libcurl found lacks a function this client calls");
        return std::nullopt;
    }
    // libcurl wants one global set-up before its first handle; it is never
    // torn down, because other clients may still exist at exit.
    if (api.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        trace("(EE) [HttpClient] libcurl could not be initialised");
        return std::nullopt;
    }
    return api;
}

// Null when libcurl is missing or unusable: every client then refuses its requests.
const CurlApi* curl()
{
    static const std::optional<CurlApi> api = openCurl();
    return api ? &*api : nullptr;
}

bool setOptions(const CurlApi& api, CURL* easy, cHttpClient::cRequest& request, const char* url,
                const cHttpClient::Config& config, curl_write_callback onWrite)
{
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
        if (ok && api.easySetopt(easy, option, value) != CURLE_OK)
            ok = false;
    };
    set(CURLOPT_URL, url);
    set(CURLOPT_WRITEFUNCTION, onWrite);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&request));
    set(CURLOPT_ERRORBUFFER, request.m_errorText);
    // Replies grant currency, so they must come from the server the URL names:
    // HTTPS only, certificates checked against the system store (plus the
    // configured CA file), never redirected elsewhere.
    set(CURLOPT_PROTOCOLS_STR, "https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    if (!config.caFile.empty()) // the default CA folder stays in use beside it
        set(CURLOPT_CAINFO, config.caFile.c_str());
    set(CURLOPT_CONNECTTIMEOUT_MS, config.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, config.timeoutMs);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(config.maxReplyBytes));
    set(CURLOPT_NOSIGNAL, 1L);
    return ok;
}

} // namespace

cHttpClient::cHttpClient() : cHttpClient(Config{}) {}

cHttpClient::cHttpClient(Config config) : m_config(std::move(config))
{
    if (const CurlApi* api = curl())
        m_multi = api->multiInit();
}

cHttpClient::~cHttpClient()
{
    // Without a multi handle no request was ever made.
    if (m_multi == nullptr)
        return;
    // Pending requests are dropped without telling their callbacks.
    for (auto& [easy, request] : m_requests)
        release(easy, request);
    m_requests.clear();
    curl()->multiCleanup(m_multi);
}

std::pair<CURL*, cHttpClient::cRequest*> cHttpClient::createRequest(const char* url, uint32_t tag, Callback callback,
                                                                    void* context)
{
    if (m_multi == nullptr || url == nullptr)
        return {nullptr, nullptr};
    auto request = std::make_unique<cRequest>();
    request->m_tag = tag;
    request->m_callback = callback;
    request->m_context = context;
    request->m_maxReplyBytes = m_config.maxReplyBytes;

    const CurlApi& api = *curl();
    CURL* easy = api.easyInit();
    if (easy == nullptr)
        return {nullptr, nullptr};
    if (!setOptions(api, easy, *request, url, m_config, &cHttpClient::onWrite)
        || api.multiAddHandle(m_multi, easy) != CURLM_OK) {
        api.easyCleanup(easy);
        trace("[HttpClient] request to %s refused", url);
        return {nullptr, nullptr};
    }
    cRequest* raw = request.get();
    m_requests.emplace(easy, std::move(request));
    return {easy, raw};
}

int cHttpClient::post(const char* url, uint32_t tag, Callback callback, void* context, ...)
{
    FormFields fields;
    va_list args;
    va_start(args, context);
    for (;;) {
        const char* name = va_arg(args, const char*);
        if (name == nullptr)
            break;
        const char* value = va_arg(args, const char*);
        if (value == nullptr)
            break;
        fields.emplace_back(name, value);
    }
    va_end(args);
    return startForm(url, tag, fields, callback, context);
}

int cHttpClient::get(const char* url, uint32_t tag, const FormFields* form, Callback callback, void* context)
{
    if (form != nullptr)
        return startForm(url, tag, *form, callback, context);
    return createRequest(url, tag, callback, context).first != nullptr ? CURLE_OK : CURLE_FAILED_INIT;
}

int cHttpClient::startForm(const char* url, uint32_t tag, const FormFields& fields, Callback callback, void* context)
{
    auto [easy, request] = createRequest(url, tag, callback, context);
    if (easy == nullptr)
        return CURLE_FAILED_INIT;

    // The transfer starts only in the next curl_multi_perform, so the form
    // can still be attached here.
    const CurlApi& api = *curl();
    curl_mime* form = api.mimeInit(easy);
    bool built = form != nullptr;
    for (const auto& [name, value] : fields) {
        curl_mimepart* part = built ? api.mimeAddpart(form) : nullptr;
        built = part != nullptr && api.mimeName(part, name.c_str()) == CURLE_OK
                && api.mimeData(part, value.data(), value.size()) == CURLE_OK;
    }
    request->m_form = form;
    CURLcode code = built ? api.easySetopt(easy, CURLOPT_MIMEPOST, form) : CURLE_OUT_OF_MEMORY;
    if (code != CURLE_OK) {
        // Nothing is sent and no callback runs for a request that was not set up.
        auto it = m_requests.find(easy);
        release(easy, it->second);
        m_requests.erase(it);
    }
    return code;
}

void cHttpClient::update()
{
    if (m_requests.empty())
        return;
    const CurlApi& api = *curl();
    int running = 0;
    api.multiPerform(m_multi, &running);

    int queued = 0;
    while (CURLMsg* message = api.multiInfoRead(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        finish(message->easy_handle, message->data.result);
    }
}

void cHttpClient::finish(CURL* easy, CURLcode code)
{
    auto it = m_requests.find(easy);
    if (it == m_requests.end())
        return;
    // Taken out of the map before the callback, so that the callback may
    // start new requests on this client.
    std::unique_ptr<cRequest> request = std::move(it->second);
    m_requests.erase(it);

    request->m_curlCode = code;
    curl()->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &request->m_httpStatus);
    curl()->easyGetinfo(easy, CURLINFO_TOTAL_TIME_T, &request->m_totalTimeUs);
    if (request->m_result == eHttpResult::replyTooLarge || code == CURLE_FILESIZE_EXCEEDED)
        request->m_result = eHttpResult::replyTooLarge;
    else if (code != CURLE_OK)
        request->m_result = eHttpResult::transferFailed;
    else if (request->m_httpStatus != 200)
        request->m_result = eHttpResult::httpError;
    else
        request->m_result = eHttpResult::ok;

    if (!request->succeeded()) {
        trace("[HttpClient] request failed: code %d, status %ld, %s", static_cast<int>(code), request->m_httpStatus,
              request->m_errorText);
        // An error page or a cut-off body is never handed on as a reply.
        request->m_reply.clear();
        request->m_reply.shrink_to_fit();
    }
    release(easy, request);
    if (request->m_callback != nullptr)
        request->m_callback(request.get(), request->m_reply, request->m_context);
}

void cHttpClient::release(CURL* easy, std::unique_ptr<cRequest>& request)
{
    const CurlApi& api = *curl();
    api.multiRemoveHandle(m_multi, easy);
    api.easyCleanup(easy);
    api.mimeFree(request->m_form);
    request->m_form = nullptr;
}

size_t cHttpClient::onWrite(char* data, size_t size, size_t count, void* userData)
{
    auto* request = static_cast<cRequest*>(userData);
    const size_t bytes = size * count;
    if (bytes > request->m_maxReplyBytes - request->m_reply.size()) {
        // A body without an announced length can still outgrow the cap;
        // taking fewer bytes than offered ends the transfer.
        request->m_result = eHttpResult::replyTooLarge;
        return 0;
    }
    request->m_reply.insert(request->m_reply.end(), data, data + bytes);
    return bytes;
}

} // namespace Engine
