#!/usr/bin/env bash
# The broker of a Windows test under Wine, started from the Linux side (a Windows test cannot
# start Linux's mosquitto itself): the same broker tests/support/mosquitto_broker.cpp makes on
# Linux, on 127.0.0.1 with free ports: certificates made with openssl, the dynamic security
# plugin with the user "conv" (password "secret", plant/# only), a plain listener and four
# TLS listeners (good, expired, another host's name, client certificate required).
#   test_broker.sh start DIR: prints "plain;tls;expired;otherhost;clientcert" once every
#                             listener answers (exit 1 with the reason otherwise);
#   test_broker.sh stop DIR:  ends that broker.
set -euo pipefail
action=$1
dir=$2
plugin=
for candidate in /usr/lib/x86_64-linux-gnu/mosquitto_dynamic_security.so \
    /usr/lib/aarch64-linux-gnu/mosquitto_dynamic_security.so /usr/lib/mosquitto_dynamic_security.so; do
    [ -f "$candidate" ] && plugin=$candidate && break
done
mosquitto=$(command -v mosquitto || echo /usr/sbin/mosquitto)

if [ "$action" = stop ]; then
    [ ! -f "$dir/broker.pid" ] || kill "$(cat "$dir/broker.pid")" 2>/dev/null || true
    exit 0
fi

[ -n "$plugin" ] && [ -x "$mosquitto" ] || { echo "mosquitto or its dynamic security plugin is not installed"; exit 1; }
mkdir -p "$dir"
cd "$dir"
ec=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1)
authority() { openssl req -x509 "${ec[@]}" -nodes -keyout "$1.key" -out "$1.pem" -subj "/CN=$2" -days 365; }
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1"; }
signed() { # name key cn altnames days
    if [ -n "$4" ]; then echo "subjectAltName=$4" >"$1.ext"; else echo "basicConstraints=CA:FALSE" >"$1.ext"; fi
    openssl req -new -key "$2" -subj "/CN=$3" -out "$1.csr" &&
        openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days "$5" \
            -extfile "$1.ext" -out "$1.pem"
}
local_names=DNS:localhost,IP:127.0.0.1
{
    authority ca "QS Test CA" && authority other-ca "Other CA" && key server.key && key client.key &&
        signed server server.key localhost $local_names 365 &&
        signed expired server.key localhost $local_names -1 &&
        signed otherhost server.key broker.example.com DNS:broker.example.com 365 &&
        signed client client.key converter "" 365 && signed client-soon client.key converter "" 10 &&
        openssl pkey -in client.key -aes256 -passout pass:keypass -out client-protected.key &&
        mosquitto_ctrl dynsec init dynsec.json admin admin-pass
} >setup.log 2>&1 || { echo "the broker's files could not be made: $(tail -3 setup.log)"; exit 1; }

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# Ports found free may be taken before the broker binds them: three tries on new ones.
for attempt in 1 2 3; do
    ports=()
    while [ ${#ports[@]} -lt 5 ]; do
        port=$((20000 + RANDOM % 40000))
        listening "$port" || [[ " ${ports[*]} " == *" $port "* ]] || ports+=("$port")
    done
    tls() { printf 'listener %s 127.0.0.1\ncafile %s/ca.pem\ncertfile %s/%s\nkeyfile %s/server.key\nrequire_certificate %s\n' \
        "$1" "$dir" "$dir" "$2" "$dir" "$3"; }
    {
        printf 'user root\nper_listener_settings false\nallow_anonymous false\nplugin %s\n' "$plugin"
        printf 'plugin_opt_config_file %s/dynsec.json\npersistence false\nlog_dest stderr\n' "$dir"
        printf 'log_type error\nlistener %s 127.0.0.1\n' "${ports[0]}"
        tls "${ports[1]}" server.pem false
        tls "${ports[2]}" expired.pem false
        tls "${ports[3]}" otherhost.pem false
        tls "${ports[4]}" server.pem true
    } >mosquitto.conf
    setsid "$mosquitto" -c "$dir/mosquitto.conf" >/dev/null 2>broker.log </dev/null &
    echo $! >broker.pid
    up=0
    for _ in $(seq 200); do
        all=1
        for port in "${ports[@]}"; do listening "$port" || { all=0; break; }; done
        [ $all = 0 ] || { up=1; break; }
        kill -0 "$(cat broker.pid)" 2>/dev/null || break
        sleep 0.1
    done
    if [ $up = 1 ]; then
        admin=(-h 127.0.0.1 -p "${ports[0]}" -u admin -P admin-pass dynsec)
        mosquitto_ctrl "${admin[@]}" createClient conv -p secret >>setup.log 2>&1 &&
            mosquitto_ctrl "${admin[@]}" createRole plant >>setup.log 2>&1 &&
            mosquitto_ctrl "${admin[@]}" addRoleACL plant subscribePattern 'plant/#' allow >>setup.log 2>&1 &&
            mosquitto_ctrl "${admin[@]}" addRoleACL plant publishClientSend 'plant/#' allow >>setup.log 2>&1 &&
            mosquitto_ctrl "${admin[@]}" addClientRole conv plant >>setup.log 2>&1 ||
            { "$0" stop "$dir"; echo "the broker's user could not be added: $(tail -3 setup.log)"; exit 1; }
        (IFS=';'; echo "${ports[*]}")
        exit 0
    fi
    "$0" stop "$dir"
done
echo "mosquitto did not start: $(tail -3 broker.log)"
exit 1
