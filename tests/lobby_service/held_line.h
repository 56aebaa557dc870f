// A loopback TCP relay between one client and a service that can hold what
// the client sends: while held, the client's bytes wait in the relay's
// socket and go on, in order, once let go; the service's bytes always pass.
// It stands for a line where a request is still on its way while the
// service's notices already come in.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <thread>

class HeldLine {
public:
    explicit HeldLine(uint16_t servicePort) : servicePort_(servicePort) {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        socklen_t size = sizeof address;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(listen_, 1) == 0 &&
            getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~HeldLine() {
        stop_ = true;
        thread_.join();
        for (const int fd : {listen_, client_, service_})
            if (fd >= 0) close(fd);
    }
    HeldLine(const HeldLine&) = delete;
    HeldLine& operator=(const HeldLine&) = delete;

    uint16_t Port() const { return port_; }
    void Hold() { held_ = true; }
    void LetGo() { held_ = false; }

private:
    static sockaddr_in Loopback(uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(0x7F000001);
        address.sin_port = htons(port);
        return address;
    }
    // Moves what `from` holds to `to`; false once either end has closed.
    static bool Pass(int from, int to) {
        char buffer[16384];
        const ssize_t got = recv(from, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        for (ssize_t sent = 0; sent < got;) {
            const ssize_t put = send(to, buffer + sent, size_t(got - sent), MSG_NOSIGNAL);
            if (put <= 0) return false;
            sent += put;
        }
        return true;
    }
    void Run() {
        pollfd waiting{listen_, POLLIN, 0};
        while (!stop_ && poll(&waiting, 1, 10) == 0) {
        }
        if (stop_) return;
        client_ = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        service_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in service = Loopback(servicePort_);
        if (client_ < 0 || connect(service_, reinterpret_cast<const sockaddr*>(&service), sizeof service) != 0) return;
        while (!stop_) {
            // The client's end is not read while held: its bytes wait.
            pollfd ends[2] = {{service_, POLLIN, 0}, {client_, short(held_ ? 0 : POLLIN), 0}};
            if (poll(ends, 2, 10) <= 0) continue;
            if ((ends[0].revents & (POLLIN | POLLHUP | POLLERR)) && !Pass(service_, client_)) return;
            if (!held_ && (ends[1].revents & (POLLIN | POLLHUP | POLLERR)) && !Pass(client_, service_)) return;
        }
    }

    uint16_t servicePort_ = 0;
    uint16_t port_ = 0;
    int listen_ = -1, client_ = -1, service_ = -1;
    std::atomic<bool> held_{false}, stop_{false};
    std::thread thread_;
};
