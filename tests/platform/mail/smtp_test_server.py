#!/usr/bin/env python3
"""A throw-away SMTP server for the mail tests.

Listens on 127.0.0.1 on a free port, prints the port on the first line of
standard output, and writes every message it takes to FOLDER as N.eml (the
bytes received) and N.json (envelope, log-in, decoded subject and body,
attachments saved beside it). Stops by itself after --lifetime seconds.

A log-in is offered when --user is given; the password it takes is read from
the environment variable EST03_TEST_SMTP_PASSWORD, never from the command
line. Recipients named by --refuse are refused with 550.
"""
import argparse
import asyncio
import email
import email.policy
import json
import logging
import os
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--folder", required=True)
    p.add_argument("--lifetime", type=float, default=120.0)
    p.add_argument("--user")
    p.add_argument("--refuse", action="append", default=[])
    return p.parse_args()


def write_atomically(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


class Handler:
    def __init__(self, folder, refused):
        self.folder = folder
        self.refused = {a.lower() for a in refused}
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refused:
            return "550 5.1.1 <%s>: mailbox unavailable" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        stem = os.path.join(self.folder, str(self.count))
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = msg.get_body(preferencelist=("plain",))
        attachments = []
        for i, part in enumerate(msg.iter_attachments()):
            path = "%s.part%d" % (stem, i)
            write_atomically(path, part.get_content() if part.get_content_maintype() != "text"
                             else part.get_content().encode())
            attachments.append({"filename": part.get_filename(), "type": part.get_content_type(),
                                "path": path})
        login = getattr(session, "est03_login", None)
        summary = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": login,
            "from": str(msg["from"]),
            "to": str(msg["to"]),
            "subject": str(msg["subject"]),
            "body": body.get_content().replace("\r\n", "\n") if body is not None else None,
            "attachments": attachments,
        }
        write_atomically(stem + ".eml", raw)
        write_atomically(stem + ".json", json.dumps(summary).encode())
        return "250 Message accepted"


def authenticator_for(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = auth_data.login == user.encode() and auth_data.password == password.encode()
        if ok:
            session.est03_login = user
        return AuthResult(success=ok, handled=False)
    return authenticate


async def main():
    args = parse_args()
    # Log-in without TLS is what the tests ask for; no need to warn of it.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    handler = Handler(args.folder, args.refuse)
    options = {}
    if args.user:
        options = dict(authenticator=authenticator_for(args.user, os.environ.get("EST03_TEST_SMTP_PASSWORD", "")),
                       auth_require_tls=False, auth_required=True)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(lambda: SMTP(handler, **options), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    try:
        await asyncio.sleep(args.lifetime)
    finally:
        server.close()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        sys.exit(0)
