// The desktop's sender of analytics batches: libcurl and zlib. libcurl is loaded by the first batch sent,
// on the uploader's worker, rather than with the program: it brings two dozen libraries (TLS, Kerberos,
// LDAP, SSH, ...) whose mapping and binding took milliseconds of every start, and a run whose content names
// no collector never sends.

#include <curl/curl.h>
#include <dlfcn.h>
#include <zlib.h>

#include <mutex>

#include "platform/services/AnalyticsUpload.h"

namespace engine {

std::string Gzip(std::string_view text) {
    z_stream z{};
    // 15 window bits, +16: a gzip wrapper (what Content-Encoding: gzip means).
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&z, uLong(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return status == Z_STREAM_END ? out : std::string();
}

std::string Gunzip(std::string_view data) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    std::string out;
    int status = Z_OK;
    char chunk[16384];
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_OK || status == Z_STREAM_END) out.append(chunk, sizeof chunk - z.avail_out);
        if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0) status = Z_DATA_ERROR;  // cut short
    }
    inflateEnd(&z);
    return status == Z_STREAM_END ? out : std::string();
}

namespace {

// The libcurl functions the sender calls, bound by name.
struct Curl {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

struct LoadedCurl {
    Curl curl{};
    std::string error;  // why it cannot be used; empty when it can
};

template <class F>
void Bind(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out && error.empty()) error = std::string("the libcurl library has no ") + name;
}

LoadedCurl LoadCurlNow() {
    LoadedCurl l;
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        l.error = std::string("cannot load libcurl: ") + (reason ? reason : "not found");
        return l;
    }
    Curl& c = l.curl;
    Bind(handle, "curl_global_init", c.global_init, l.error);
    Bind(handle, "curl_easy_init", c.easy_init, l.error);
    Bind(handle, "curl_easy_setopt", c.easy_setopt, l.error);
    Bind(handle, "curl_easy_perform", c.easy_perform, l.error);
    Bind(handle, "curl_easy_getinfo", c.easy_getinfo, l.error);
    Bind(handle, "curl_easy_strerror", c.easy_strerror, l.error);
    Bind(handle, "curl_easy_cleanup", c.easy_cleanup, l.error);
    Bind(handle, "curl_slist_append", c.slist_append, l.error);
    Bind(handle, "curl_slist_free_all", c.slist_free_all, l.error);
    if (l.error.empty()) c.global_init(CURL_GLOBAL_DEFAULT);
    return l;  // the library stays loaded to the end of the process
}

// libcurl, loaded and set up by the first call (any thread); null with the reason when it cannot be.
const Curl* LoadCurl(std::string& error) {
    static const LoadedCurl loaded = LoadCurlNow();
    error = loaded.error;
    return loaded.error.empty() ? &loaded.curl : nullptr;
}

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;  // the collector's answer body says nothing the game uses
}
int Progress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* request = static_cast<const HttpRequest*>(data);
    return request->cancelled && request->cancelled() ? 1 : 0;
}
}  // namespace

HttpAnswer CurlPost(const HttpRequest& request) {
    HttpAnswer answer;
    const Curl* lib = LoadCurl(answer.error);
    if (!lib) return answer;
    CURL* curl = lib->easy_init();
    if (!curl) {
        answer.error = "libcurl could not start";
        return answer;
    }
    const std::string body = Gzip(request.body);
    curl_slist* headers = nullptr;
    headers = lib->slist_append(headers, "Content-Type: application/x-ndjson");
    headers = lib->slist_append(headers, "Content-Encoding: gzip");
    headers = lib->slist_append(headers, "Expect:");  // no 100-continue round trip
    for (const std::string& h : request.headers) headers = lib->slist_append(headers, h.c_str());
    char error[CURL_ERROR_SIZE] = "";
    lib->easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Only the collector's own scheme: https, or http to this machine (the url was checked at start).
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost");
    lib->easy_setopt(curl, CURLOPT_POST, 1L);
    lib->easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    lib->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    lib->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    lib->easy_setopt(curl, CURLOPT_USERAGENT, "Brittle");
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeout.count()));
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(request.timeout.count()));
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // a worker thread: no alarm signals
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    lib->easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
    lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = body.empty() ? CURLE_WRITE_ERROR : lib->easy_perform(curl);
    if (code == CURLE_OK) {
        lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    } else {
        answer.error = error[0] ? error : lib->easy_strerror(code);
    }
    lib->slist_free_all(headers);
    lib->easy_cleanup(curl);
    return answer;
}

}  // namespace engine
