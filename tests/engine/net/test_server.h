#pragma once

// A local HTTPS server for the client tests: a python script on 127.0.0.1
// with certificates made by openssl in a temporary folder at run time.

#include <sys/types.h>

#include <string>
#include <vector>

namespace NetTest {

/** Runs a program (found on PATH) with arguments; true when it exits with 0. */
bool runProgram(const std::vector<std::string>& args);

/** A temporary folder with a test CA and three server certificates. */
class cTestCertificates {
public:
    cTestCertificates();
    ~cTestCertificates();

    bool ok() const { return m_ok; }
    const std::string& folder() const { return m_folder; }
    std::string path(const std::string& name) const { return m_folder + "/" + name; }

    cTestCertificates(const cTestCertificates&) = delete;
    cTestCertificates& operator=(const cTestCertificates&) = delete;

private:
    bool make();

    std::string m_folder;
    bool m_ok = false;
};

/**
 * One server process, started by the constructor. It stops when its standard
 * input closes (stop or the destructor) or when its own lifetime runs out.
 */
class cTestServer {
public:
    cTestServer(const std::string& certFile, const std::string& keyFile);
    ~cTestServer();

    /** Waits (bounded) for the server to listen; false when it did not start. */
    bool waitReady();
    /** Asks the server to stop; the destructor waits for it. */
    void stop();
    /** 0 until waitReady succeeded. */
    int port() const { return m_port; }
    std::string url(const std::string& path) const;

    cTestServer(const cTestServer&) = delete;
    cTestServer& operator=(const cTestServer&) = delete;

private:
    pid_t m_pid = -1;
    int m_stdin = -1;
    int m_stdout = -1;
    int m_port = 0;
};

/** A port on 127.0.0.1 on which nothing listens. */
int closedPort();

} // namespace NetTest
